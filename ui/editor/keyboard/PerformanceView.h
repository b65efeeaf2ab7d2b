#pragma once

// The keyboard strip along the bottom of the instrument's window: the pitch wheel, the
// modulation wheel and the on-screen keyboard, side by side. It shows what the host plays: the
// processor reports host notes, bends and modulation through the delegate interface on the audio
// thread, which only stores flags and values; refresh() shows them on the message thread.

#include "processor/MidiProcessorDelegate.h"
#include "ui/editor/keyboard/KeyboardView.h"
#include "ui/editor/keyboard/WheelView.h"

class PerformanceView : public juce::Component,
                        public InstrumentProcessorDelegate
{
public:
    PerformanceView (KeyboardKeyDelegate* keys, WheelViewDelegate* wheels);
    ~PerformanceView() override;

    void resized() override;

    // InstrumentProcessorDelegate (any thread)
    void handleNoteOn (int note, bool alternate) override;
    void handleNoteOff (int note, bool alternate) override;
    void handlePitchWheel (float value) override;
    void handleModWheel (float value) override;

    // Message thread, on the editor's timer: keys the host changed repaint, and then the pitch
    // and the modulation wheel take the host's newest values.
    void refresh();

    // Ends what the mouse still plays (held keys, a held bend): for a strip that goes away.
    void releaseMouseGestures();

    std::unique_ptr<KeyboardView> keyboard;
    std::unique_ptr<WheelView> pitchWheel;
    std::unique_ptr<WheelView> modWheel;
    const int margin = 2;
    int wheelWidth = 24;

private:
    void setPlayed (int note, bool alternate, bool isPlayed) noexcept;

    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (PerformanceView)
};
