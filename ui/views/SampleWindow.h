#pragma once

// The zoomed content of the sample view: one waveform lane per visible channel, the read heads
// over them and the cursors on top. Takes no clicks itself; the cursors do.

#include "ui/views/SampleControlView.h"
#include "ui/views/SampleReadHeadsView.h"
#include "ui/views/SampleWaveform.h"
#include "ui/views/UIView.h"

#include <memory>
#include <vector>

class SampleWindow : public UIView
{
public:
    explicit SampleWindow (SampleControlViewDelegate* delegate);
    ~SampleWindow() override = default;

    void setVisibleChannelCount (juce::uint64 count) noexcept { visibleChannelCount = count; }
    void setLayoutDirty (bool dirty) noexcept { layoutDirty = dirty; }

    // Shows the first visibleChannelCount waveforms and hides the rest, then lays them out.
    void applyVisibleChannels();

    void resized() override;

    juce::uint64 channelCount = 2;
    juce::uint64 visibleChannelCount = 2;
    std::vector<std::unique_ptr<SampleWaveform>> waveforms;
    std::unique_ptr<SampleReadHeadsView> readHeads;
    std::unique_ptr<SampleControlView> controls;
    bool layoutDirty = false;

private:
    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (SampleWindow)
};
