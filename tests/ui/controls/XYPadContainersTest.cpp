// The pads: right-click entries, host changes drawn on the next tick, the third parameter, HOLD
// and the layout of pad and HOLD switch.

#include "ControlsTestSupport.h"

#include "ui/controls/FilterContainer.h"
#include "ui/controls/HalvardXYControlContainer.h"
#include "ui/controls/XYMidiContainer.h"

using namespace controlstest;
using namespace ParameterIndex;

namespace
{
// midiPad builds an XYMidi pad on Osc1PulseWidth, 200 x 160, with the y parameter and the HOLD
// parameter linked by default. Passing a list with only the y parameter gives a pad without HOLD.
class XYPadContainersTest : public ControlsTest
{
protected:
    std::unique_ptr<XYMidiContainer> midiPad (std::vector<int> linked = { Osc2Waveform, DoubleFilter })
    {
        return rig.make<XYMidiContainer> (Osc1PulseWidth, "Pad", ContainerType::XYMidi, std::move (linked), {}, { 0, 0, 200, 160 });
    }
};
} // namespace

TEST_F (XYPadContainersTest, RightClickAsksForBothAxesXFirst)
{
    RecordingDelegate delegate;
    auto pads = std::vector<std::unique_ptr<UIContainer>>();
    pads.push_back (rig.make (FilterCutoff, "", ContainerType::Filter, { FilterResonance }));
    // The title passed here is not used; every request below is named after the parameters.
    pads.push_back (rig.make (Osc1PulseWidth, "Ignored title", ContainerType::XYControl, { Osc2Waveform }));
    pads.push_back (rig.make (Osc1PulseWidth, "", ContainerType::HalvardXYControl, { Osc2Waveform, ArpeggiatorGate }));
    pads.push_back (rig.make (Osc1PulseWidth, "", ContainerType::XYMidi, { Osc2Waveform, DoubleFilter }));

    for (auto& pad : pads)
    {
        ASSERT_NE (pad, nullptr);
        const auto before = delegate.requests.size();
        // Before a delegate is set, a right click asks nothing. Afterwards the left click asks
        // nothing and the right click asks once.
        pad->mouseDown (press (*pad, juce::ModifierKeys::rightButtonModifier));
        EXPECT_EQ (delegate.requests.size(), before) << "no delegate yet";
        pad->delegate = &delegate;
        pad->mouseDown (press (*pad, juce::ModifierKeys::leftButtonModifier));
        pad->mouseDown (press (*pad, juce::ModifierKeys::rightButtonModifier));
    }

    // There is one request per pad, each with x first and y second.
    ASSERT_EQ (delegate.requests.size(), 4u);
    EXPECT_EQ (delegate.names (0), (std::vector<juce::String> { "FILTER CUTOFF", "FILTER RESONANCE" }));
    EXPECT_EQ (delegate.requests[0][0].parameter, rig.parameter (FilterCutoff));
    EXPECT_EQ (delegate.requests[0][1].parameter, rig.parameter (FilterResonance));
    // The Halvard pad's third parameter and the MIDI pad's HOLD parameter are not part of the
    // request; each request holds just the two axes.
    for (std::size_t i = 1; i < 4; ++i)
        EXPECT_EQ (delegate.names (i), (std::vector<juce::String> { "OSC1 PULSE WIDTH", "OSC2 WAVEFORM" })) << i;
}

TEST_F (XYPadContainersTest, HostChangeIsDrawnOnTheNextTick)
{
    auto pad = rig.make<FilterContainer> (FilterCutoff, "", ContainerType::Filter, { FilterResonance });
    // The tick leaves the view clean, so the dirty flag below can only come from the host change.
    tick (*pad);
    ASSERT_FALSE (pad->view->dirty);

    // The listener stores the new y at once, with 12 mapping to 0.75, and raises the flag; drawing
    // waits for the tick.
    rig.setPlain (FilterResonance, 12.0f);
    EXPECT_TRUE (pad->view->dirty);
    EXPECT_NEAR (pad->view->y.load(), 0.75f, 1e-4f);
    tick (*pad);
    EXPECT_FALSE (pad->view->dirty);
    // The tick also leaves the view pointing at the kernel's live values for the cutoff and at the
    // rig's state.
    EXPECT_EQ (pad->view->liveX, rig.kernel().getLiveValues (FilterCutoff));
    EXPECT_EQ (pad->view->state, &rig.state());
}

TEST_F (XYPadContainersTest, ThirdParameterOnlyMarksThePad)
{
    auto pad = rig.make<HalvardXYControlContainer> (Osc1PulseWidth, "", ContainerType::HalvardXYControl, { Osc2Waveform, ArpeggiatorGate });
    // The third linked parameter is bound as the view's stop parameter.
    ASSERT_NE (pad->view->stopParameter, nullptr);
    tick (*pad);
    const float x = pad->view->x, y = pad->view->y;

    // Changing the stop parameter marks the pad for a redraw but moves neither axis.
    rig.setPlain (ArpeggiatorGate, 80.0f);
    EXPECT_TRUE (pad->view->dirty);
    EXPECT_EQ (pad->view->x.load(), x);
    EXPECT_EQ (pad->view->y.load(), y);
}

TEST_F (XYPadContainersTest, HoldOffCentresThePadOnTheMessageThread)
{
    // HOLD is off by default: attaching centres both parameters.
    auto pad = midiPad();
    EXPECT_NEAR (rig.plain (Osc1PulseWidth), 0.5f, 0.001f);
    EXPECT_NEAR (rig.plain (Osc2Waveform), 0.5f, 0.001f);

    rig.setPlain (DoubleFilter, 1.0f);
    tick (*pad);
    // A HOLD value of 1 reaches both the view and the switch on the next tick.
    EXPECT_TRUE (pad->view->hold);
    EXPECT_TRUE (pad->holdContainer->button->getToggleState());
    // With HOLD on, the pad's two parameters are moved away from the centre so that the centring
    // below shows.
    rig.setPlain (Osc1PulseWidth, 0.9f);
    rig.setPlain (Osc2Waveform, 0.1f);

    // The listener only stores HOLD; the refresh moves the pad and writes the parameters.
    rig.setPlain (DoubleFilter, 0.0f);
    EXPECT_NEAR (rig.plain (Osc1PulseWidth), 0.9f, 0.001f);
    tick (*pad);
    EXPECT_FALSE (pad->view->hold);
    EXPECT_NEAR (rig.plain (Osc1PulseWidth), 0.5f, 0.001f);
    EXPECT_NEAR (rig.plain (Osc2Waveform), 0.5f, 0.001f);

    // Turning HOLD on leaves them.
    rig.setPlain (Osc2Waveform, 0.2f);
    rig.setPlain (DoubleFilter, 1.0f);
    tick (*pad);
    EXPECT_NEAR (rig.plain (Osc2Waveform), 0.2f, 0.001f);
}

TEST_F (XYPadContainersTest, HoldSwitchSitsInThePadsLowerRightCorner)
{
    setRoundMetrics(); // T = 2, title 12
    auto pad = midiPad();
    // Pad: x 2, y 4 + 12, 200 - 4 wide, 160 - 8 - 12 high; HOLD 19.6 x 21 in its corner.
    EXPECT_EQ (pad->view->getBounds(), juce::Rectangle<int> (2, 16, 196, 140));
    // The switch is 19.6 x 21, truncated to 19 x 21. Its left edge is 2 + 196 - 19.6 = 178.4,
    // truncated to 178, and its top is 16 + 140 - 21 = 135, so it meets the pad's lower edge.
    EXPECT_EQ (pad->holdContainer->getBounds(), juce::Rectangle<int> (178, 135, 19, 21));
    EXPECT_EQ (pad->holdContainer->lookAndFeel.onText, "HOLD");
    EXPECT_EQ (pad->holdContainer->lookAndFeel.offText, "HOLD");
    // Both texts read HOLD, and the switch hides its own title.
    EXPECT_FALSE (pad->holdContainer->showTitle);

    auto bare = midiPad ({ Osc2Waveform });
    ASSERT_NE (bare, nullptr);
    // Without a HOLD parameter there is no switch. hold stays true, so the pad is never centred,
    // and the view keeps the full area.
    EXPECT_EQ (bare->holdContainer, nullptr);
    EXPECT_TRUE (bare->view->hold) << "a pad without HOLD keeps its position";
    EXPECT_EQ (bare->view->getBounds(), juce::Rectangle<int> (2, 16, 196, 140));
}

TEST_F (XYPadContainersTest, ColourAndDimmingReachPadAndHoldSwitch)
{
    auto pad = midiPad();
    // Colour and dimming go to the view and the switch, and the label colour is marked for an
    // update.
    pad->setAccentColour (juce::Colour (0xff977be4));
    pad->setDimmed (true);
    EXPECT_EQ (pad->view->accentColour, juce::Colour (0xff977be4));
    EXPECT_TRUE (pad->view->dimmed);
    EXPECT_TRUE (pad->holdContainer->dimmed);
    EXPECT_EQ (pad->holdContainer->lookAndFeel.accentColour, juce::Colour (0xff977be4));
    EXPECT_TRUE (pad->labelColourDirty);
}

TEST_F (XYPadContainersTest, PadWithoutBothParametersStaysStill)
{
    // A display value where the y parameter belongs converts to null.
    auto pad = rig.make<FilterContainer> (FilterCutoff, "", ContainerType::Filter, { Peak }, {}, { 0, 0, 200, 160 });
    ASSERT_NE (pad, nullptr);
    bool self = true, children = true;
    // A pad lacking one of its axes takes no mouse clicks itself.
    pad->view->getInterceptsMouseClicks (self, children);
    EXPECT_FALSE (self);
    // Tick and render still run with the y entry null.
    tick (*pad);
    editortest::render (*pad);

    RecordingDelegate delegate;
    pad->delegate = &delegate;
    // The right click asks only for the x parameter, since the y entry is null.
    pad->mouseDown (press (*pad, juce::ModifierKeys::rightButtonModifier));
    ASSERT_EQ (delegate.requests.size(), 1u);
    EXPECT_EQ (delegate.names (0), std::vector<juce::String> { "FILTER CUTOFF" });
}
