// The envelope block: its faders drive the outline, which follows every way a value can move; the
// velocity column; right clicks by column; colour and dimming.

#include "ControlsTestSupport.h"

#include "ui/controls/ADSRContainer.h"

using namespace controlstest;
using namespace ParameterIndex;

namespace
{
// Builds one envelope block over the amplitude attack, decay, sustain, release and velocity
// parameters, attached to the rig's parameter state, and checks it from outside. Fader moves and
// host changes must reach the drawn outline. The tests also cover the velocity column's layout, an
// outline that lets clicks through, which parameter a right click names, and how accent colour and
// dimming spread. A fader moved with a synchronous notification updates the outline at once, while
// a host-side change or an undo shows only after tick runs the editor's timer step.
class ADSRContainerTest : public ControlsTest
{
protected:
    // The default 500 x 200 bounds give five columns of 100, which the right-click test relies on;
    // the primary comes first and the four linked ones follow in order, so slider 0 is attack and
    // slider 4 is velocity.
    std::unique_ptr<ADSRContainer> envelope (juce::Rectangle<int> bounds = { 0, 0, 500, 200 })
    {
        return rig.make<ADSRContainer> (AmpAttack, "Amplitude", ContainerType::ADSR, { AmpDecay, AmpSustain, AmpRelease, VelocityAmpLevel }, {}, bounds);
    }
};
} // namespace

TEST_F (ADSRContainerTest, OutlineFollowsTheFadersPositions)
{
    auto block = envelope();
    // One fader per parameter: the primary plus four linked.
    ASSERT_EQ (block->sliders.size(), 5u);
    // The attachments set the faders at attach, and the outline with them (sustain runs 0..1).
    EXPECT_NEAR (block->shape->sustain, rig.plain (AmpSustain), 0.001f);

    // At its maximum the fader makes the outline's normalised attack 1, and through its attachment
    // the host's plain value becomes the top of the range, 16000.
    auto& attack = *block->sliders[0]->slider;
    attack.setValue (attack.getMaximum(), juce::sendNotificationSync);
    EXPECT_FLOAT_EQ (block->shape->attack, 1.0f);
    EXPECT_NEAR (rig.plain (AmpAttack), 16000.0f, 1.0f);

    // A host-side change does not move the outline by itself; the tick calls refresh because the
    // block refreshes on the timer.
    rig.setPlain (AmpSustain, 1.0f);
    tick (*block);
    EXPECT_FLOAT_EQ (block->shape->sustain, 1.0f);

    // Undo brings the fader and the outline back at the next tick.
    rig.forgetUndoHistory();
    // With the history cleared first, the decay move is the only undo step, so undo must bring the
    // outline back to decayBefore.
    auto& decay = *block->sliders[1]->slider;
    const float decayBefore = block->shape->decay;
    decay.setValue (decay.getMaximum(), juce::sendNotificationSync);
    EXPECT_FLOAT_EQ (block->shape->decay, 1.0f);
    // The parameter state writes the change into its tree only when it flushes, so without this
    // flush undo would find no step to revert.
    rig.flush();
    rig.processor->undoManager.undo();
    tick (*block);
    EXPECT_NEAR (block->shape->decay, decayBefore, 0.002f);
}

TEST_F (ADSRContainerTest, VelocityColumnIsNarrowerAndStartsAboveTheTitleLine)
{
    setRoundMetrics(); // T = 2, title 12
    auto block = envelope();
    EXPECT_FALSE (block->showTitle);
    EXPECT_FALSE (block->sliders[0]->showTitle);
    EXPECT_EQ (block->sliders[4]->title, "VELOCITY");
    EXPECT_TRUE (block->sliders[4]->showTitle);

    block->setTitleShown (true);
    // With T = 2 the inner width 500 - 4 = 496 splits into five columns of 99.2. The velocity
    // column is narrowed and shifted by inset/2 = 7.5, so it starts at 396.8 + 2 + 7.5 = 406 and
    // is 91 wide. The others start at y 16 (T + title 12 + T), and velocity starts at y 4.
    const float column = 496.0f / 5.0f, inset = 0.15f * 500.0f / 5.0f;
    EXPECT_EQ (block->sliders[1]->getBounds(), juce::Rectangle<int> ((int) (column + 2.0f), 16, (int) column, 200 - 4 - 16));
    EXPECT_EQ (block->sliders[4]->getBounds(),
               juce::Rectangle<int> ((int) (4.0f * column + 2.0f + inset / 2.0f), 4, (int) (column - inset / 2.0f), 200 - 4 - 4));
    // The outline covers only the four envelope columns, 396 wide, and starts 2 below the faders'
    // top.
    EXPECT_EQ (block->shape->getBounds(), juce::Rectangle<int> (2, 18, (int) (4.0f * column), 200 - 4 - 18));
    bool self = true, children = true;
    block->shape->getInterceptsMouseClicks (self, children);
    EXPECT_FALSE (self || children) << "the outline lets clicks through to the faders";
}

TEST_F (ADSRContainerTest, RightClickNamesTheColumnsParameterByItsId)
{
    auto block = envelope();
    RecordingDelegate delegate;
    block->delegate = &delegate;

    // Columns of 100 on the full width: x = 250 lies in the third.
    block->mouseDown (press (*block, juce::ModifierKeys::rightButtonModifier, { 250.0f, 100.0f }));
    // A left press makes no request, so exactly one request remains.
    block->mouseDown (press (*block, juce::ModifierKeys::leftButtonModifier, { 250.0f, 100.0f }));
    ASSERT_EQ (delegate.requests.size(), 1u);
    EXPECT_EQ (delegate.names (0), std::vector<juce::String> { "AmpSustain" });
    // The entry carries the engine parameter object itself as well as its name.
    EXPECT_EQ (delegate.requests[0][0].parameter, rig.parameter (AmpSustain));
}

TEST_F (ADSRContainerTest, ColourGoesToEveryFaderAndDimmingOnlyToTheTitle)
{
    auto block = envelope();
    block->setAccentColour (juce::Colour (0xffffa600));
    // Dimming stays on the block: it marks the title colour dirty for the next tick, and each
    // fader's own dimmed flag stays false.
    block->setDimmed (true);
    for (auto& slider : block->sliders)
    {
        EXPECT_EQ (slider->lookAndFeel.accentColour, juce::Colour (0xffffa600));
        EXPECT_FALSE (slider->dimmed);
    }
    EXPECT_TRUE (block->dimmed);
    EXPECT_TRUE (block->labelColourDirty);
    EXPECT_TRUE (block->refreshOnTimer) << "the faders follow their parameters on the timer";
}
