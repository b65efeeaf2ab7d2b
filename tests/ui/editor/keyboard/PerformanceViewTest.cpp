// The keyboard strip: its layout, the colours of its keys, what the mouse plays on it (through
// real mouse events in a window under the test's X server), and how it shows what the host plays
// without sending anything back.

#include "DesktopWindow.h"
#include "EditorTestSupport.h"

#include "juce/MessageLoop.h"
#include "ui/editor/keyboard/PerformanceView.h"

#include <string>
#include <thread>
#include <vector>

using namespace editortest;

namespace
{
// What the keys and wheels told their owner, one line per call: "on 60", "off 60", "wheel 1 1.000".
struct Recorder : KeyboardKeyDelegate, WheelViewDelegate
{
    void noteOn (int note) override { calls.push_back ("on " + std::to_string (note)); }
    void noteOff (int note) override { calls.push_back ("off " + std::to_string (note)); }
    void wheelMoved (int wheel, float value) override
    {
        calls.push_back ("wheel " + std::to_string (wheel) + " " + juce::String (value, 3).toStdString());
    }

    std::vector<std::string> calls;
};

using Calls = std::vector<std::string>;

// The strip of a 1200-wide window at the design size: 75 pixels high.
class Strip : public EditorTest
{
protected:
    Strip() : view (&recorder, &recorder) { view.setBounds (0, 0, 1200, 75); }

    KeyboardKey& key (int note) { return *view.keyboard->keys[(size_t) note]; }

    Recorder recorder;
    PerformanceView view;
};

class StripInAWindow : public Strip
{
protected:
    void SetUp() override
    {
        Strip::SetUp();
        if (! hasDisplay())
            GTEST_SKIP() << "needs an X display";
        window = std::make_unique<DesktopWindow> (view);
    }

    void TearDown() override { window = nullptr; }

    // Where the wheel's slider shows `value`.
    static juce::Point<int> wheelPoint (WheelView& wheel, double value)
    {
        return { wheel.getWidth() / 2, juce::roundToInt (wheel.slider->getPositionOfValue (value)) };
    }

    // A press on a wheel where it shows `from`, then a drag to where it shows `to` (the button
    // stays down).
    void dragWheel (WheelView& wheel, double from, double to)
    {
        window->press (*wheel.slider, wheelPoint (wheel, from), juce::ModifierKeys::leftButtonModifier);
        window->press (*wheel.slider, wheelPoint (wheel, to), juce::ModifierKeys::leftButtonModifier);
    }

    std::unique_ptr<DesktopWindow> window;
};
} // namespace

TEST_F (Strip, LaysOutTwoWheelsAndAKeyboardOfAllMidiNotesAt1200Pixels)
{
    EXPECT_EQ (view.wheelWidth, 24);
    EXPECT_EQ (view.pitchWheel->getBounds(), juce::Rectangle<int> (2, 4, 20, 69));
    EXPECT_EQ (view.modWheel->getBounds(), juce::Rectangle<int> (26, 4, 20, 69));
    EXPECT_EQ (view.keyboard->getBounds(), juce::Rectangle<int> (50, 4, 1148, 69));
    EXPECT_EQ (view.pitchWheel->slider->getBounds(), view.pitchWheel->getLocalBounds());

    auto& keyboard = *view.keyboard;
    ASSERT_EQ (keyboard.keys.size(), 128u);
    EXPECT_EQ (keyboard.whiteKeyCount, 75.0f);

    // White keys 15 pixels apart from the left edge; black keys as wide, centred on the border
    // between their neighbours and 0.65 of the height; the highest note is a white key.
    const struct
    {
        int note;
        bool black;
        juce::Rectangle<int> bounds;
    } cases[] = {
        { 0, false, { 0, 0, 15, 69 } },     { 1, true, { 7, 0, 15, 44 } },     { 2, false, { 15, 0, 15, 69 } },
        { 4, false, { 30, 0, 15, 69 } },    { 5, false, { 45, 0, 15, 69 } },  { 6, true, { 53, 0, 15, 44 } },
        { 60, false, { 535, 0, 15, 69 } },  { 61, true, { 543, 0, 15, 44 } }, { 126, true, { 1125, 0, 15, 44 } },
        { 127, false, { 1132, 0, 15, 69 } },
    };
    for (const auto& c : cases)
    {
        EXPECT_EQ (key (c.note).isBlack, c.black) << c.note;
        EXPECT_EQ (key (c.note).getBounds(), c.bounds) << c.note;
    }

    // Black keys are drawn over the white ones.
    EXPECT_GT (keyboard.getIndexOfChildComponent (&key (1)), keyboard.getIndexOfChildComponent (&key (127)));
    EXPECT_EQ (keyboard.getComponentAt (juce::Point<int> (10, 20)), &key (1));
    EXPECT_EQ (keyboard.getComponentAt (juce::Point<int> (10, 60)), &key (0));
}

TEST_F (Strip, KeysShowTheirStateInTheirColours)
{
    const struct
    {
        const char* state;
        int note;
        bool hovered, pressed, alternate;
        juce::uint32 colour;
    } cases[] = {
        { "white", 60, false, false, false, 0xffeee2df },
        { "black", 61, false, false, false, 0xff000000 },
        { "white hovered", 60, true, false, false, 0xffaaa19f },
        { "black hovered", 61, true, false, false, 0xff484848 },
        { "white pressed", 60, true, true, false, 0xff00b8f8 },
        { "black pressed", 61, false, true, false, 0xff00b8f8 },
        { "played in the alternate colour", 60, false, true, true, 0xffffa600 },
    };
    for (const auto& c : cases)
    {
        auto& k = key (c.note);
        k.hovered = c.hovered;
        k.pressed = c.pressed;
        k.pressedAlternate = c.alternate;
        const auto image = render (k);
        // Its top edge is flat: the rounded corners lie in the 5 % inset at the sides.
        EXPECT_TRUE (pixelNear (image, k.getWidth() / 2, k.getHeight() / 2, juce::Colour (c.colour), 1)) << c.state;
        EXPECT_TRUE (pixelNear (image, k.getWidth() / 2, 0, juce::Colour (c.colour), 1)) << c.state;
    }
}

TEST_F (StripInAWindow, TheMousePlaysTheKeyItPressesAndNothingElse)
{
    // The lowest key, white and black keys where they overlap, the highest key.
    const struct
    {
        juce::Point<int> at; // in the keyboard
        int note;
    } presses[] = { { { 3, 60 }, 0 }, { { 10, 20 }, 1 }, { { 10, 60 }, 0 }, { { 1140, 30 }, 127 }, { { 545, 65 }, 60 } };
    for (const auto& p : presses)
    {
        recorder.calls.clear();
        window->click (*view.keyboard, p.at);
        const auto n = std::to_string (p.note);
        EXPECT_EQ (recorder.calls, (Calls { "on " + n, "off " + n })) << p.at.toString();
        EXPECT_FALSE (key (p.note).pressed.load());
    }

    // Dragging across the keyboard plays no other key; the pressed key lights until the release.
    recorder.calls.clear();
    window->press (*view.keyboard, { 545, 60 }, juce::ModifierKeys::leftButtonModifier);
    EXPECT_TRUE (key (60).pressed.load());
    for (int x = 560; x < 700; x += 15)
        window->press (*view.keyboard, { x, 60 }, juce::ModifierKeys::leftButtonModifier);
    window->release (*view.keyboard, { 700, 60 });
    EXPECT_EQ (recorder.calls, (Calls { "on 60", "off 60" }));
    EXPECT_FALSE (key (60).pressed.load());
}

TEST_F (StripInAWindow, KeysLightWhileTheMouseHoversOverThem)
{
    auto* peer = window->getPeer();
    ASSERT_NE (peer, nullptr);
    const auto move = [peer, this] (juce::Point<int> at) {
        peer->handleMouseEvent (juce::MouseInputSource::InputSourceType::mouse, window->getLocalPoint (view.keyboard.get(), at).toFloat(),
                                juce::ModifierKeys(), juce::MouseInputSource::defaultPressure,
                                juce::MouseInputSource::defaultOrientation, juce::Time::currentTimeMillis());
    };
    move ({ 545, 60 });
    EXPECT_TRUE (key (60).hovered);
    move ({ 560, 60 });
    EXPECT_FALSE (key (60).hovered);
    EXPECT_TRUE (key (62).hovered);
    EXPECT_TRUE (recorder.calls.empty());
}

TEST_F (StripInAWindow, TheModWheelStaysWhereItIsLeftAndThePitchWheelSpringsBack)
{
    EXPECT_EQ (view.pitchWheel->slider->getValue(), 0.5);
    EXPECT_EQ (view.modWheel->slider->getValue(), 0.0);

    // Dragged past its top.
    window->press (*view.modWheel->slider, wheelPoint (*view.modWheel, 0.5), juce::ModifierKeys::leftButtonModifier);
    window->press (*view.modWheel->slider, { 10, 0 }, juce::ModifierKeys::leftButtonModifier);
    window->release (*view.modWheel->slider, { 10, 0 });
    ASSERT_FALSE (recorder.calls.empty());
    EXPECT_EQ (recorder.calls.back(), "wheel 1 1.000");
    runMessageLoop (50);
    EXPECT_EQ (recorder.calls.back(), "wheel 1 1.000");
    EXPECT_EQ (view.modWheel->slider->getValue(), 1.0);

    // The pitch wheel let go at 0.8 sends the centre again.
    recorder.calls.clear();
    auto& pitch = *view.pitchWheel->slider;
    dragWheel (*view.pitchWheel, 0.5, 0.8);
    EXPECT_NEAR (pitch.getValue(), 0.8, 0.03);
    window->release (pitch, wheelPoint (*view.pitchWheel, 0.8));
    runMessageLoop (50);
    ASSERT_FALSE (recorder.calls.empty());
    EXPECT_EQ (recorder.calls.back(), "wheel 0 0.500");
    EXPECT_EQ (pitch.getValue(), 0.5);
    for (const auto& call : recorder.calls)
        EXPECT_EQ (call.rfind ("wheel 0 ", 0), 0u) << call;
}

TEST_F (Strip, HostNotesAndWheelsFromAnotherThreadShowAtTheNextRefreshAndAreNotSentBack)
{
    std::thread audio ([this] {
        view.handleNoteOn (60, false);
        view.handleNoteOn (64, false);
        view.handleNoteOff (64, false);
        view.handleNoteOn (67, true);
        view.handleNoteOn (128, false); // not a key: ignored
        view.handleNoteOn (-1, false);
        view.handlePitchWheel (1.0f);
        view.handleModWheel (0.25f);
    });
    audio.join();

    // Nothing has moved on screen yet: only flags were stored.
    EXPECT_EQ (view.pitchWheel->slider->getValue(), 0.5);
    EXPECT_TRUE (key (60).dirty.load());

    view.refresh();
    EXPECT_TRUE (key (60).pressed.load());
    EXPECT_FALSE (key (64).pressed.load());
    EXPECT_TRUE (key (67).pressedAlternate.load());
    EXPECT_FALSE (key (67).pressed.load());
    EXPECT_FALSE (key (60).dirty.load());
    EXPECT_EQ (view.pitchWheel->slider->getValue(), 1.0);
    EXPECT_EQ (view.modWheel->slider->getValue(), 0.25);
    EXPECT_FALSE (view.pitchWheel->pending.load());

    // The host's moves never go back to the engine, now or later.
    runMessageLoop (30);
    EXPECT_TRUE (recorder.calls.empty());

    const auto image = render (view);
    EXPECT_TRUE (pixelNear (image, 50 + key (60).getBounds().getCentreX(), 60, juce::Colour (0xff00b8f8), 1));
    EXPECT_TRUE (pixelNear (image, 50 + key (67).getBounds().getCentreX(), 60, juce::Colour (0xffffa600), 1));
    EXPECT_TRUE (pixelNear (image, 50 + key (64).getBounds().getCentreX(), 60, juce::Colour (0xffeee2df), 1));
    savePng (image, "keyboard/strip-host-notes.png");

    view.handleNoteOff (60, false);
    view.refresh();
    EXPECT_FALSE (key (60).pressed.load());
}

TEST_F (StripInAWindow, WhileTheUserHoldsAWheelTheHostDoesNotMoveIt)
{
    dragWheel (*view.modWheel, 0.5, 0.7);
    const auto held = view.modWheel->slider->getValue();
    view.handleModWheel (0.0f);
    view.refresh();
    EXPECT_EQ (view.modWheel->slider->getValue(), held);
    window->release (*view.modWheel->slider, { 10, 20 });
}

TEST_F (StripInAWindow, ANoteWhoseReleaseIsLostEndsAtTheNextRefresh)
{
    // The press reaches the key through the window, but the real pointer of the display is not
    // down: the release went elsewhere. The next refresh ends the note.
    window->press (*view.keyboard, { 545, 60 }, juce::ModifierKeys::leftButtonModifier);
    EXPECT_TRUE (key (60).isHeldByMouse());
    EXPECT_EQ (recorder.calls, (Calls { "on 60" }));
    view.refresh();
    EXPECT_EQ (recorder.calls, (Calls { "on 60", "off 60" }));
    EXPECT_FALSE (key (60).isHeldByMouse());
    EXPECT_FALSE (key (60).pressed.load());

    // The late release then sends nothing more.
    window->release (*view.keyboard, { 545, 60 });
    EXPECT_EQ (recorder.calls, (Calls { "on 60", "off 60" }));
}

TEST_F (StripInAWindow, AStripThatGoesAwayEndsWhatTheMouseHolds)
{
    window->press (*view.keyboard, { 3, 60 }, juce::ModifierKeys::leftButtonModifier);
    view.releaseMouseGestures();
    EXPECT_EQ (recorder.calls, (Calls { "on 0", "off 0" }));
    window->release (*view.keyboard, { 3, 60 });

    recorder.calls.clear();
    dragWheel (*view.pitchWheel, 0.5, 0.9);
    view.releaseMouseGestures();
    ASSERT_FALSE (recorder.calls.empty());
    EXPECT_EQ (recorder.calls.back(), "wheel 0 0.500");
}
