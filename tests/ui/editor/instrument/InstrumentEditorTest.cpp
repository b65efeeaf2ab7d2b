// The instrument's keyboard strip in the product's window: where it lies, what the mouse plays
// on it reaches the engine (through the lock-free hand-over the audio thread empties), what the
// host plays shows on it, and closing the window leaves nothing sounding.

#include "InstrumentWindow.h"

#include "ToneFrequency.h"
#include "engine/kernel/MidiKernel.h"
#include "juce/MessageLoop.h"

using namespace editortest;

namespace
{
using Messages = std::vector<SentMessage>;

SentMessage message (juce::uint8 status, juce::uint8 data1, juce::uint8 data2)
{
    return { status, data1, data2, 0 };
}

class KeyboardStrip : public InstrumentWindow
{
protected:
    // One band-limited triangle, no filter, full sustain: its zero crossings give the pitch.
    void plainTone()
    {
        for (const char* off : { "Osc1SquareGain", "Osc1SawtoothGain", "Osc1NoiseGain", "Osc2Gain" })
            setPlain (off, -90.0f);
        setPlain ("Osc1TriangleGain", 0.0f);
        setPlain ("FilterState", 0.0f);
        setPlain ("Glide", 0.0f);
        setPlain ("UnisonVoiceCount", 1.0f);
        setPlain ("ArpeggiatorState", 0.0f);
        setPlain ("AmpSustain", 1.0f);
        renderAudio ((int) (0.1 * sampleRate)); // the parameter ramps end
    }

    MidiKernel& kernel() { return dynamic_cast<MidiKernel&> (processor->getKernel()); }

    // Where a wheel's slider shows `value`.
    static juce::Point<int> wheelPoint (WheelView& wheel, double value)
    {
        return { wheel.getWidth() / 2, juce::roundToInt (wheel.slider->getPositionOfValue (value)) };
    }
};
} // namespace

TEST_F (KeyboardStrip, RunsAlongTheBottomOfA1200PixelWindow)
{
    auto& e = openInAWindow();
    ASSERT_EQ (e.getBounds().getWidth(), 1200);
    ASSERT_EQ (e.getHeight(), 540);
    auto& strip = *e.performanceView;
    EXPECT_EQ (strip.getBounds(), juce::Rectangle<int> (0, 465, 1200, 75));
    EXPECT_TRUE (strip.isVisible());
    EXPECT_EQ (strip.pitchWheel->getBounds(), juce::Rectangle<int> (2, 4, 20, 69));
    EXPECT_EQ (strip.modWheel->getBounds(), juce::Rectangle<int> (26, 4, 20, 69));
    EXPECT_EQ (strip.keyboard->getBounds(), juce::Rectangle<int> (50, 4, 1148, 69));
    EXPECT_EQ (key (0).getBounds(), juce::Rectangle<int> (0, 0, 15, 69));
    EXPECT_EQ (key (127).getBounds(), juce::Rectangle<int> (1132, 0, 15, 69));
    EXPECT_EQ (processor->getProcessorDelegate(), &strip);

    // Scaled with the window.
    e.setSize (600, 270);
    EXPECT_EQ (strip.getBounds(), juce::Rectangle<int> (0, 232, 600, 37));

    close();
    EXPECT_EQ (processor->getProcessorDelegate(), nullptr);
}

TEST_F (KeyboardStrip, TheMouseSendsNotesBendAndModulationOnChannelOne)
{
    auto& e = openInAWindow();
    window->press (key (0), playingPoint (key (0)), juce::ModifierKeys::leftButtonModifier);
    EXPECT_EQ (e.sent, (Messages { message (0x90, 0x00, 0x64) }));
    window->release (key (0), playingPoint (key (0)));
    EXPECT_EQ (e.sent, (Messages { message (0x90, 0x00, 0x64), message (0x80, 0x00, 0x00) }));
    // Note times count tenths of milliseconds since the editor opened.
    EXPECT_GE (e.sent[0].time, 0);
    EXPECT_GE (e.sent[1].time, e.sent[0].time);

    // The highest key, above the window's resize corner (which lies over its lower end).
    window->click (key (127), { 12, 20 });
    EXPECT_EQ (e.sent.back(), message (0x80, 0x7f, 0x00));
    EXPECT_EQ (e.sent[e.sent.size() - 2], message (0x90, 0x7f, 0x64));

    // The modulation wheel pushed to its top.
    auto& mod = *e.performanceView->modWheel;
    e.sent.clear();
    window->press (*mod.slider, wheelPoint (mod, 0.5), juce::ModifierKeys::leftButtonModifier);
    window->press (*mod.slider, { mod.getWidth() / 2, 0 }, juce::ModifierKeys::leftButtonModifier);
    window->release (*mod.slider, { mod.getWidth() / 2, 0 });
    ASSERT_FALSE (e.sent.empty());
    EXPECT_EQ (e.sent.back(), message (0xb0, 0x01, 0x7f));
    EXPECT_EQ (e.sent.back().time, 0);

    // The pitch wheel released at 0.8 sends the centre, 8192.
    auto& pitch = *e.performanceView->pitchWheel;
    e.sent.clear();
    window->press (*pitch.slider, wheelPoint (pitch, 0.5), juce::ModifierKeys::leftButtonModifier);
    window->press (*pitch.slider, wheelPoint (pitch, 0.8), juce::ModifierKeys::leftButtonModifier);
    ASSERT_FALSE (e.sent.empty());
    EXPECT_EQ (e.sent.back().status, 0xe0);
    const int bent = e.sent.back().data1 + 128 * e.sent.back().data2;
    EXPECT_NEAR (bent, 0.8 * 16383, 0.03 * 16383);
    window->release (*pitch.slider, wheelPoint (pitch, 0.8));
    runMessageLoop (60);
    EXPECT_EQ (e.sent.back(), message (0xe0, 0x00, 0x40));

    // The engine applied them at its next block: bend at rest, modulation full.
    renderAudio (blockSize);
    EXPECT_EQ (kernel().masterBend, 0.0f);
    EXPECT_EQ (kernel().modWheel, 1.0f);
    EXPECT_FALSE (kernel().notes.isHeld (0));
}

TEST_F (KeyboardStrip, AKeyPressedOnScreenSoundsInTheEngineAtItsPitch)
{
    openInAWindow();
    plainTone();
    EXPECT_EQ (renderAudio (blockSize).getMagnitude (0, blockSize), 0.0f);

    window->press (key (69), playingPoint (key (69)), juce::ModifierKeys::leftButtonModifier);
    const int length = (int) (0.3 * sampleRate), settled = (int) (0.1 * sampleRate);
    const auto out = renderAudio (length);
    EXPECT_TRUE (kernel().notes.isHeld (69));
    EXPECT_GT (out.getMagnitude (0, settled, length - settled), 0.1f);
    const double f = toneFrequency (out.getReadPointer (0) + settled, length - settled, sampleRate);
    EXPECT_NEAR (f / 440.0, 1.0, 0.005) << f << " Hz";

    window->release (key (69), playingPoint (key (69)));
    renderAudio (blockSize);
    EXPECT_FALSE (kernel().notes.isHeld (69));
}

TEST_F (KeyboardStrip, WhatTheHostPlaysShowsByTheNextTickAndIsNotSentBack)
{
    auto& e = openInAWindow();
    juce::MidiBuffer host;
    host.addEvent (juce::MidiMessage::noteOn (1, 60, 0.8f), 0);
    host.addEvent (juce::MidiMessage::noteOn (1, 64, 0.8f), 10);
    host.addEvent (juce::MidiMessage::noteOn (1, 64, (juce::uint8) 0), 20); // velocity 0: a note-off
    host.addEvent (juce::MidiMessage::pitchWheel (1, 16383), 30);
    host.addEvent (juce::MidiMessage::controllerEvent (1, 1, 64), 40);
    renderAudio (blockSize, host);

    EXPECT_TRUE (key (60).dirty.load());
    e.timerCallback();
    EXPECT_TRUE (key (60).pressed.load());
    EXPECT_FALSE (key (60).dirty.load());
    EXPECT_FALSE (key (64).pressed.load());
    EXPECT_EQ (e.performanceView->pitchWheel->slider->getValue(), 1.0);
    EXPECT_NEAR (e.performanceView->modWheel->slider->getValue(), 64.0 / 127.0, 1.0e-6);

    // The host's own newer values are not followed by an echo of older ones.
    runMessageLoop (60);
    EXPECT_TRUE (e.sent.empty());

    juce::MidiBuffer off;
    off.addEvent (juce::MidiMessage::noteOff (1, 60), 0);
    renderAudio (blockSize, off);
    e.timerCallback();
    EXPECT_FALSE (key (60).pressed.load());
}

TEST_F (KeyboardStrip, ClosingTheWindowWithAKeyHeldLeavesNoNoteSounding)
{
    openInAWindow();
    plainTone();
    window->press (key (69), playingPoint (key (69)), juce::ModifierKeys::leftButtonModifier);
    const auto playing = renderAudio ((int) (0.1 * sampleRate));
    ASSERT_GT (playing.getMagnitude (0, blockSize, playing.getNumSamples() - blockSize), 0.1f);

    // The host closes the window while the button is still down; no release ever comes.
    close();
    const auto after = renderAudio ((int) (2.0 * sampleRate));
    EXPECT_FALSE (kernel().notes.isHeld (69));
    EXPECT_EQ (kernel().notes.notes.size(), 0u);
    EXPECT_LT (after.getMagnitude (0, after.getNumSamples() - blockSize, blockSize), 1.0e-4f);

    // The same with the release lost while the window stays open, and with the window losing
    // the keyboard focus while a key sounds (the release then goes to another window): the next
    // tick ends the note.
    auto& e = openInAWindow();
    window->release (e, { 1, 1 }); // the button that went down in the closed window comes up
    for (const bool focusLost : { false, true })
    {
        SCOPED_TRACE (focusLost ? "focus lost" : "release lost");
        window->press (key (69), playingPoint (key (69)), juce::ModifierKeys::leftButtonModifier);
        renderAudio (blockSize);
        ASSERT_TRUE (kernel().notes.isHeld (69));
        if (focusLost)
            window->getPeer()->handleFocusLoss();
        e.timerCallback();
        renderAudio (blockSize);
        EXPECT_FALSE (kernel().notes.isHeld (69));
        window->release (key (69), playingPoint (key (69)));
    }
}

// A host that stops calling for audio (stopped, or an idle track) leaves the engine's MIDI queue
// unread, and the keys and wheels fill it. A key released meanwhile is released in the engine
// once audio resumes, and each wheel ends where it was left.
TEST_F (KeyboardStrip, AKeyReleasedWhileTheEngineIsNotListeningIsReleasedWhenItIs)
{
    const juce::uint8 foreign[] = { 0xb0, 0x02, 0x00 }; // a controller the strip does not send
    struct Case
    {
        const char* what;
        bool wheelsFill; // else another writer fills the queue to the last cell
        bool closeBeforeAudio;
    };
    const Case cases[] = {
        { "the mod wheel moved on and on", true, false },
        { "the queue full to the last cell", false, false },
        { "the mod wheel moved on and on, then the window closed", true, true },
    };

    for (const auto& c : cases)
    {
        SCOPED_TRACE (c.what);
        auto& e = openInAWindow();
        window->press (key (69), playingPoint (key (69)), juce::ModifierKeys::leftButtonModifier);
        renderAudio (blockSize);
        ASSERT_TRUE (kernel().notes.isHeld (69));

        // The host stops asking for audio.
        if (c.wheelsFill)
            for (int i = 0; i < 3000; ++i)
                e.wheelMoved (WheelView::modWheelNumber, (float) (i % 128) / 127.0f);
        else
            while (processor->getKernel().postMidiEvent (foreign, 3, 0))
            {
            }
        e.wheelMoved (WheelView::modWheelNumber, 0.25f);

        if (c.closeBeforeAudio)
        {
            close();
        }
        else
        {
            window->release (key (69), playingPoint (key (69)));
            e.timerCallback(); // still no audio: nothing gets through, nothing is lost
        }

        // Audio resumes; between its blocks the editor's timer ticks, if it is still open.
        for (int block = 0; block < 3; ++block)
        {
            renderAudio (blockSize);
            if (editor != nullptr)
                e.timerCallback();
        }
        EXPECT_FALSE (kernel().notes.isHeld (69));
        if (! c.closeBeforeAudio)
        {
            EXPECT_EQ (kernel().modWheel, 32.0f / 127.0f) << "the wheel's last value, 0.25";
        }
        close();
        renderAudio (blockSize);
    }

    // The button that went down in the closed window comes up.
    auto& reopened = openInAWindow();
    window->release (reopened, { 1, 1 });
}

// A key played and let go while nothing gets through plays nothing later: its note-on, still
// waiting, goes with its note-off.
TEST_F (KeyboardStrip, AKeyPlayedWhileTheQueueIsFullIsForgottenWhenReleased)
{
    auto& e = openInAWindow();
    const juce::uint8 foreign[] = { 0xb0, 0x02, 0x00 };
    while (processor->getKernel().postMidiEvent (foreign, 3, 0))
    {
    }
    window->press (key (60), playingPoint (key (60)), juce::ModifierKeys::leftButtonModifier);
    EXPECT_FALSE (e.outbox.isEmpty()) << "the note-on waits";
    window->release (key (60), playingPoint (key (60)));
    EXPECT_TRUE (e.outbox.isEmpty()) << "nothing left to send";

    renderAudio (blockSize);
    e.timerCallback();
    EXPECT_EQ (processor->getKernel().midiQueueSpace(), 1024u) << "nothing sent after the queue emptied";
}
