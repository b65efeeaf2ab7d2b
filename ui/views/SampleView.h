#pragma once

// A sample shown as one outline per channel in a zoomable, pannable window, with three bracket
// cursors (region start, region end, a third position), a loop-fade shape, play heads and grains.
// A vertical drag zooms, a horizontal one pans; the cursors are dragged on their own.
//
// Audio files dragged onto the view are offered to a drop delegate; without one (nothing in this
// instrument loads samples) they are refused. The owning control feeds the waveforms, cursor
// positions and flags and calls refresh() from its timer on the message thread.

#include "ui/views/SampleControlViewDelegate.h"
#include "ui/views/SampleDropDelegate.h"
#include "ui/views/SampleWindow.h"
#include "ui/views/ZoomAndPanView.h"

#include <juce_audio_formats/juce_audio_formats.h>

#include <memory>

class SampleView : public ZoomAndPanView, public juce::FileDragAndDropTarget
{
public:
    explicit SampleView (SampleControlViewDelegate* delegate);
    ~SampleView() override = default;

    // "*.wav,*.bwf,..." for every extension of every format the view reads, in registration order.
    juce::String supportedFileWildcard() const;

    void setReversed (bool shouldBeReversed);
    void setFirstCursorPosition (float position);
    void setSecondCursorPosition (float position);
    void setThirdCursorPosition (float position);
    void setDropDelegate (SampleDropDelegate* delegate) noexcept { dropDelegate = delegate; }

    // Message thread: shows the whole sample again when a reset is pending, repaints the
    // waveforms that asked for it and applies a changed channel count.
    void refresh();

    void zoomStarted() override;
    void zoomEnded() override;
    void visibleRangeChanged (float start, float end, float anchor) override;

    bool isInterestedInFileDrag (const juce::StringArray& files) override;
    void fileDragEnter (const juce::StringArray& files, int x, int y) override;
    void fileDragExit (const juce::StringArray& files) override;
    void filesDropped (const juce::StringArray& files, int x, int y) override;

    void paint (juce::Graphics&) override;

    SampleDropDelegate* dropDelegate = nullptr;
    std::unique_ptr<SampleWindow> window;
    juce::AudioFormatManager formatManager;
    bool dragHighlight = false;
    bool zoomResetPending = false;

private:
    std::unique_ptr<juce::AudioFormatReader> readerFor (const juce::StringArray& files);
    void placeCursor (int index, float position);

    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (SampleView)
};
