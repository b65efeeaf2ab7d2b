// Mouse edits through JUCE's own event dispatch: each block sits in a window of its own (under a
// virtual X server in CI) and receives its events through the window's peer, as from a person.
// Every edit is one undo step and reaches the engine; a right click is one control-editor request
// and edits nothing.

#include "ControlsTestSupport.h"

#include "ui/controls/DropdownListContainer.h"
#include "ui/controls/FilterContainer.h"
#include "ui/controls/KnobContainer.h"
#include "ui/controls/OnOffContainer.h"
#include "ui/controls/RadioContainer.h"

using namespace controlstest;
using namespace ParameterIndex;

namespace
{
// A block in a window of its own, and a mouse that drives it through the window's peer.
class OnDesktop
{
public:
    // Puts the block in a window of its own so that it gets a peer, which every event below goes
    // through.
    explicit OnDesktop (UIContainer& b) : block (b)
    {
        block.addToDesktop (0);
        block.setVisible (true);
    }

    // Taking the block off the desktop when the object goes out of scope is why each test ends the
    // mouse in an inner block before checking the results.
    ~OnDesktop() { block.removeFromDesktop(); }

    // Point of a child in the block's coordinates.
    static juce::Point<float> centreOf (const juce::Component& child) { return child.getBounds().getCentre().toFloat(); }

    // Remembers the button so that later moves go out as a drag with that button held.
    void down (juce::Point<float> at, juce::ModifierKeys button = juce::ModifierKeys::leftButtonModifier)
    {
        send (at, button);
        pressed = button;
    }
    void moveTo (juce::Point<float> at) { send (at, pressed); }
    // A release carries no buttons, which ends any drag or click begun by down.
    void up (juce::Point<float> at)
    {
        send (at, {});
        pressed = {};
        // Pushes the clock 600 ms forward so that two clicks in a row are not read as a double
        // click.
        time += 600; // the next press is no double click
    }

    void click (juce::Point<float> at, juce::ModifierKeys button = juce::ModifierKeys::leftButtonModifier)
    {
        down (at, button);
        up (at);
    }

    // Moves in equal steps along the straight line: with 10 steps each move covers a tenth of the
    // way, and the last one lands on to.
    void drag (juce::Point<float> from, juce::Point<float> to, int steps = 10)
    {
        down (from);
        for (int i = 1; i <= steps; ++i)
            moveTo (from + (to - from) * ((float) i / (float) steps));
        up (to);
    }

private:
    // Each event is 20 ms after the last, so the timestamps keep rising; if the block has no peer,
    // the assertion stops the send.
    void send (juce::Point<float> at, juce::ModifierKeys mods)
    {
        time += 20;
        auto* peer = block.getPeer();
        ASSERT_NE (peer, nullptr);
        peer->handleMouseEvent (juce::MouseInputSource::InputSourceType::mouse, at, mods, juce::MouseInputSource::defaultPressure,
                                juce::MouseInputSource::defaultOrientation, time);
    }

    UIContainer& block;
    juce::ModifierKeys pressed;
    // Starts at the real clock, so the first event's time is near now.
    juce::int64 time = juce::Time::currentTimeMillis();
};

using MouseDispatchTest = ControlsTest;
} // namespace

TEST_F (MouseDispatchTest, KnobDragIsOneUndoStep)
{
    auto knob = rig.make<KnobContainer> (Volume, "Volume", ContainerType::Knob, {}, {}, { 0, 0, 120, 120 });
    const float before = rig.plain (Volume);
    {
        OnDesktop mouse (*knob);
        const auto centre = OnDesktop::centreOf (*knob->slider);
        // A negative y is upward, and dragging the knob up 60 pixels raises the volume.
        mouse.drag (centre, centre.translated (0.0f, -60.0f));
    }
    EXPECT_GT (rig.plain (Volume), before + 1.0f);
    EXPECT_NEAR (rig.engineValue (Volume), rig.plain (Volume), 0.01f);
    EXPECT_EQ (rig.undoSteps(), 1);

    rig.processor->undoManager.undo();
    // One undo takes back the whole drag, plain value and engine alike.
    EXPECT_NEAR (rig.plain (Volume), before, 0.01f);
    EXPECT_NEAR (rig.engineValue (Volume), before, 0.01f);
}

TEST_F (MouseDispatchTest, FaderDragIsOneUndoStep)
{
    auto fader = rig.make<SliderContainer> (Osc1SquareGain, "Square", ContainerType::Slider, {}, {}, { 0, 0, 70, 250 });
    // Starts from 0 and clears history, so only the drag's own step is counted.
    rig.setPlain (Osc1SquareGain, 0.0f);
    rig.forgetUndoHistory();
    {
        // A linear fader jumps to the press, then follows the drag down.
        OnDesktop mouse (*fader);
        const auto track = fader->slider->getBounds().toFloat();
        // Presses at 30 % down the track and drags to 60 %; the bounds check that the value fell
        // below 0 but not to the far end.
        mouse.drag ({ track.getCentreX(), track.getY() + 0.3f * track.getHeight() }, { track.getCentreX(), track.getY() + 0.6f * track.getHeight() });
    }
    EXPECT_LT (rig.plain (Osc1SquareGain), -3.0f);
    EXPECT_GT (rig.plain (Osc1SquareGain), -90.0f);
    EXPECT_NEAR (rig.engineValue (Osc1SquareGain), rig.plain (Osc1SquareGain), 0.01f);
    EXPECT_EQ (rig.undoSteps(), 1);
}

TEST_F (MouseDispatchTest, SwitchClickIsOneUndoStep)
{
    auto onOff = rig.make<OnOffContainer> (Retrigger, "Retrig", ContainerType::OnOff, {}, {}, { 0, 0, 110, 95 });
    {
        OnDesktop mouse (*onOff);
        mouse.click (OnDesktop::centreOf (*onOff->button));
    }
    EXPECT_EQ (rig.plain (Retrigger), 1.0f);
    EXPECT_EQ (rig.engineValue (Retrigger), 1.0f);
    EXPECT_EQ (rig.undoSteps(), 1);
    // The button shows its new state only after a tick.
    tick (*onOff);
    EXPECT_TRUE (onOff->button->getToggleState());
}

TEST_F (MouseDispatchTest, RadioPickIsOneUndoStep)
{
    auto radio = rig.make<RadioContainer> (ArpeggiatorPlayMode, "Mode", ContainerType::Radio, {}, { "Normal", "Up", "Down", "Up/Down", "Random" },
                                           { 0, 0, 110, 220 });
    tick (*radio);
    {
        OnDesktop mouse (*radio);
        // Clicks the third option, whose value is 2.
        mouse.click (OnDesktop::centreOf (*radio->buttons[2]));
    }
    EXPECT_EQ (rig.plain (ArpeggiatorPlayMode), 2.0f);
    EXPECT_EQ (rig.engineValue (ArpeggiatorPlayMode), 2.0f);
    EXPECT_EQ (rig.undoSteps(), 1);
    tick (*radio);
    EXPECT_TRUE (radio->buttons[2]->getToggleState());
    EXPECT_FALSE (radio->buttons[0]->getToggleState());
}

TEST_F (MouseDispatchTest, DropdownArrowClickIsOneUndoStep)
{
    auto list = rig.make<DropdownListContainer> (LfoDestination1, "Target", ContainerType::DropdownList, {},
                                                 rig.parameter (LfoDestination1)->labels, { 0, 0, 165, 95 });
    tick (*list);
    {
        OnDesktop mouse (*list);
        // Each arrow click is an undo step of its own, counted after the first one.
        mouse.click (OnDesktop::centreOf (*list->nextButton));
        // The tick lets the list take in the index it wrote before the second click moves on from
        // it.
        tick (*list);
        EXPECT_EQ (rig.undoSteps(), 1);
        mouse.click (OnDesktop::centreOf (*list->nextButton));
    }
    EXPECT_EQ (rig.plain (LfoDestination1), 2.0f);
    EXPECT_EQ (rig.engineValue (LfoDestination1), 2.0f);
    EXPECT_EQ (rig.undoSteps(), 2);
    tick (*list);
    EXPECT_EQ (list->valueLabel->getText(), list->items[2]);
}

TEST_F (MouseDispatchTest, FilterPadDragIsOneUndoStepForBothParameters)
{
    auto pad = rig.make<FilterContainer> (FilterCutoff, "", ContainerType::Filter, { FilterResonance }, {}, { 0, 0, 300, 190 });
    const float cutoffBefore = rig.plain (FilterCutoff), resonanceBefore = rig.plain (FilterResonance);
    {
        OnDesktop mouse (*pad);
        const auto area = pad->view->getBounds().toFloat();
        // Drags from the middle, slightly low, up and to the left: the test expects cutoff to fall
        // and resonance to rise, in one step for the pair.
        mouse.drag ({ area.getX() + 0.5f * area.getWidth(), area.getY() + 0.6f * area.getHeight() },
                    { area.getX() + 0.2f * area.getWidth(), area.getY() + 0.3f * area.getHeight() });
    }
    EXPECT_LT (rig.plain (FilterCutoff), cutoffBefore);
    EXPECT_GT (rig.plain (FilterResonance), resonanceBefore);
    // The cutoff is compared with the wider tolerance of 0.5.
    EXPECT_NEAR (rig.engineValue (FilterCutoff), rig.plain (FilterCutoff), 0.5f);
    EXPECT_NEAR (rig.engineValue (FilterResonance), rig.plain (FilterResonance), 0.01f);
    EXPECT_EQ (rig.undoSteps(), 1);

    rig.processor->undoManager.undo();
    EXPECT_NEAR (rig.plain (FilterCutoff), cutoffBefore, 0.5f);
    EXPECT_NEAR (rig.plain (FilterResonance), resonanceBefore, 0.01f);
}

TEST_F (MouseDispatchTest, RightClickIsOneRequestAndEditsNothing)
{
    // One block to right-click, where to click it, and the names its request is expected to carry.
    struct Target
    {
        std::unique_ptr<UIContainer> block;
        juce::Point<float> at;
        std::vector<juce::String> names;
    };
    std::vector<Target> targets;

    auto knob = rig.make (Volume, "Volume", ContainerType::Knob, {}, {}, { 0, 0, 120, 120 });
    // The raw pointer is taken before the unique_ptr moves into the vector; the move keeps the
    // object where it is, so the pointer still points at the slider.
    auto* knobSlider = dynamic_cast<KnobContainer&> (*knob).slider.get();
    targets.push_back ({ std::move (knob), OnDesktop::centreOf (*knobSlider), { "VOLUME" } });

    auto title = rig.make (Glide, "Glide", ContainerType::Knob, {}, {}, { 0, 0, 120, 120 });
    // A point 3 pixels down in the block's title strip, not on any control.
    targets.push_back ({ std::move (title), { 60.0f, 3.0f }, { "GLIDE" } }); // the block's own title strip

    auto onOff = rig.make (Retrigger, "", ContainerType::OnOff, {}, {}, { 0, 0, 110, 95 });
    auto* button = dynamic_cast<OnOffContainer&> (*onOff).button.get();
    targets.push_back ({ std::move (onOff), OnDesktop::centreOf (*button), { "RETRIGGER" } });

    auto radio = rig.make (ArpeggiatorSyncMode, "Mode", ContainerType::Radio, {}, { "Free", "Sync", "Beat" }, { 0, 0, 110, 200 });
    auto* option = dynamic_cast<RadioContainer&> (*radio).buttons[2].get();
    targets.push_back ({ std::move (radio), OnDesktop::centreOf (*option), { "MODE" } });

    auto list = rig.make (UnisonTarget, "Target", ContainerType::DropdownList, {}, {}, { 0, 0, 165, 95 });
    auto* arrow = dynamic_cast<DropdownListContainer&> (*list).nextButton.get();
    targets.push_back ({ std::move (list), OnDesktop::centreOf (*arrow), { "TARGET" } });

    auto pad = rig.make (FilterCutoff, "", ContainerType::Filter, { FilterResonance }, {}, { 0, 0, 300, 190 });
    // The filter pad is expected to name both of its parameters in one request.
    targets.push_back ({ std::move (pad), { 150.0f, 120.0f }, { "FILTER CUTOFF", "FILTER RESONANCE" } });

    rig.forgetUndoHistory();
    // A snapshot of the full state as XML, compared at the end to prove nothing changed.
    const auto stateBefore = rig.processor->copyState().toXmlString();
    for (auto& t : targets)
    {
        // A fresh recorder for each block, so each count covers one click.
        RecordingDelegate delegate;
        t.block->delegate = &delegate;
        {
            OnDesktop mouse (*t.block);
            mouse.click (t.at, juce::ModifierKeys::rightButtonModifier);
        }
        ASSERT_EQ (delegate.requests.size(), 1u) << t.names[0];
        EXPECT_EQ (delegate.names (0), t.names);
        // The recorder dies at the end of this iteration, so the block must stop pointing at it
        // first.
        t.block->delegate = nullptr;
    }
    EXPECT_EQ (rig.undoSteps(), 0);
    // Besides leaving no undo steps, the right clicks leave the state exactly as it was.
    EXPECT_EQ (rig.processor->copyState().toXmlString(), stateBefore);
}
