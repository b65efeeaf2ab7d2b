#pragma once

// The editor of an instrument: the generic window with the keyboard strip along its bottom edge.
// The on-screen keys and wheels play the engine; the notes, bends and modulation the host plays
// show on them.
//
// Threads. What the keys and wheels play goes to the engine through the kernel's lock-free MIDI
// queue, which the audio thread empties at its next block: the message thread never touches what
// the engine renders with. While a host calls for no audio the queue fills; what does not fit
// waits in the editor's outbox and follows on the timer, note-offs never lost. The processor
// reports host MIDI to the strip on the audio thread; the strip only stores flags, which the timer
// shows. Closing the editor ends every note the mouse still holds, so no note is left sounding.

#include "processor/InstrumentProcessor.h"
#include "ui/editor/Editor.h"
#include "ui/editor/ScopedDefaultLookAndFeel.h"
#include "ui/editor/keyboard/MidiOutbox.h"
#include "ui/editor/keyboard/PerformanceView.h"

// The default look-and-feel is the editor's before the window's first component is made.
class InstrumentEditor : private ScopedDefaultLookAndFeel,
                         public Editor,
                         public KeyboardKeyDelegate,
                         public WheelViewDelegate
{
public:
    // Takes ownership of the design; the builder is used for the construction and deleted.
    InstrumentEditor (InstrumentProcessor& processor, PluginDesign* design, ContainerBuilder* builder);
    ~InstrumentEditor() override;

    void resized() override;
    void timerCallback() override;

    // KeyboardKeyDelegate: note on (velocity 100) and note off on channel 1.
    void noteOn (int note) override;
    void noteOff (int note) override;
    // WheelViewDelegate: channel-1 pitch bend (wheel 0) or modulation wheel (wheel 1).
    void wheelMoved (int wheelNumber, float value) override;

    InstrumentProcessor* const instrumentProcessor;
    MidiOutbox outbox; // before the strip, whose last notes go through it
    std::unique_ptr<PerformanceView> performanceView;
    double startTime = 0.0; // tenths of milliseconds of the high-resolution clock at opening

protected:
    // Hands one message to the engine, through the outbox; `time` in tenths of milliseconds since
    // the editor opened.
    virtual void sendToEngine (juce::uint8 status, juce::uint8 data1, juce::uint8 data2, juce::int64 time);

private:
    juce::int64 eventTime() const;

    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (InstrumentEditor)
};
