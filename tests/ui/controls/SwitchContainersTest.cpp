// Switches, bit switches, push buttons and switch groups: texts, values from the host, clicks as
// undo steps, and the group's grid.

#include "ControlsTestSupport.h"

#include "ui/controls/BitFlagsGroupContainer.h"
#include "ui/controls/OnOffGroupContainer.h"

using namespace controlstest;
using namespace ParameterIndex;

namespace
{
using SwitchContainersTest = ControlsTest;

// Records every container handed to buttonClicked, in call order, so a test can check both how
// many clicks arrived and which container sent them.
struct CountingButtonDelegate : SimpleButtonContainerDelegate
{
    void buttonClicked (SimpleButtonContainer* c) override { clicked.push_back (c); }
    std::vector<SimpleButtonContainer*> clicked;
};
} // namespace

TEST_F (SwitchContainersTest, LabelsChooseTheOnAndOffTexts)
{
    // Each case pairs the labels given to the switch with the expected on and off texts. No labels
    // keep ON and OFF, one label names both states, two name on then off, and three or more fall
    // back to ON and OFF.
    const std::vector<std::pair<std::vector<std::string>, std::pair<const char*, const char*>>> cases = {
        { {}, { "ON", "OFF" } },
        { { "x2" }, { "x2", "x2" } },
        { { "Mono", "Poly" }, { "Mono", "Poly" } },
        { { "a", "b", "c" }, { "ON", "OFF" } },
    };
    for (const auto& [labels, texts] : cases)
    {
        auto block = rig.make<OnOffContainer> (Retrigger, "Retrig", ContainerType::OnOff, {}, labels);
        // The label count is streamed on failure because it is what tells the four cases apart.
        EXPECT_EQ (block->lookAndFeel.onText, texts.first) << labels.size();
        EXPECT_EQ (block->lookAndFeel.offText, texts.second) << labels.size();
    }
}

TEST_F (SwitchContainersTest, ClickIsOneUndoStepAndTheNextTickShowsIt)
{
    auto block = rig.make<OnOffContainer> (ArpeggiatorState, "State", ContainerType::OnOff);
    // The first tick makes the button show the parameter's starting value, off, before the click.
    tick (*block);
    ASSERT_FALSE (block->button->getToggleState());

    block->toggle(); // what the button's click calls
    EXPECT_EQ (rig.plain (ArpeggiatorState), 1.0f);
    EXPECT_EQ (rig.engineValue (ArpeggiatorState), 1.0f);
    EXPECT_TRUE (block->isOn);
    EXPECT_EQ (rig.undoSteps(), 1);

    // Undo changes the parameter at once, but the button only follows on the next tick, so its
    // state is checked after the tick and not before.
    rig.processor->undoManager.undo();
    EXPECT_EQ (rig.plain (ArpeggiatorState), 0.0f);
    tick (*block);
    EXPECT_FALSE (block->button->getToggleState());
}

TEST_F (SwitchContainersTest, HostValuesAreRoundedToOnOrOff)
{
    auto block = rig.make<OnOffContainer> (FilterState, "State", ContainerType::OnOff);
    // Values are rounded to the nearer state: 0.4 shows off and 0.6 shows on, and both ends of the
    // range are checked as plain cases.
    for (const auto& [value, on] : { std::pair (0.4f, false), { 0.6f, true }, { 0.0f, false }, { 1.0f, true } })
    {
        // The listener is called directly with the parameter's id, as the host would call it, and
        // the tick draws what it stored.
        block->parameterChanged ("FilterState", value);
        tick (*block);
        EXPECT_EQ (block->button->getToggleState(), on) << value;
    }
}

TEST_F (SwitchContainersTest, SwitchWithoutHostParameterWritesNothing)
{
    // Built with no parameter, the switch has nothing to write, so toggling leaves it off and adds
    // no undo step.
    OnOffContainer block (nullptr, "X", {});
    block.attach (rig.state());
    block.toggle();
    EXPECT_FALSE (block.isOn);
    EXPECT_EQ (rig.undoSteps(), 0);
}

TEST_F (SwitchContainersTest, BitSwitchSetsAndClearsItsBit)
{
    auto group = rig.make<BitFlagsGroupContainer> (UnisonVoiceCount, "Voices", ContainerType::BitFlagsGroup, {}, { "1", "2", "4" });
    // A maximum of 7 fits in three bits, one switch each for the values 1, 2 and 4.
    ASSERT_EQ (group->children.size(), 3u) << "maximum 7: three bits";
    rig.setPlain (UnisonVoiceCount, 3.0f);
    // The history is cleared after the set-up value so the undo count below starts at zero.
    rig.forgetUndoHistory();
    tick (*group);
    // Plain 3 is binary 011, so the switches for 1 and 2 are on and the one for 4 is off.
    EXPECT_TRUE (group->children[0]->button->getToggleState());
    EXPECT_FALSE (group->children[2]->button->getToggleState());

    auto& bit2 = *group->children[2];
    // Setting bit 2 gives 3 + 4 = 7, and toggling again clears it back to 3. Each toggle is its
    // own undo step.
    bit2.toggle();
    EXPECT_EQ (rig.plain (UnisonVoiceCount), 7.0f);
    EXPECT_EQ (rig.undoSteps(), 1);
    tick (*group);
    EXPECT_TRUE (bit2.button->getToggleState());
    bit2.toggle();
    EXPECT_EQ (rig.plain (UnisonVoiceCount), 3.0f);
    EXPECT_EQ (rig.undoSteps(), 2);
}

TEST_F (SwitchContainersTest, BitCountIsTheTruncatedLogOfTheRange)
{
    // The switch count is the truncated base-2 log of the number of values 0..maximum. Maximum 7
    // gives 8 values and 3 bits, maximum 8 gives 9 values and still 3 bits, maximum 15 gives 4
    // bits and maximum 1 gives 1 bit.
    for (const auto& [maximum, bits] : { std::pair (7.0f, 3u), { 8.0f, 3u }, { 15.0f, 4u }, { 1.0f, 1u } })
    {
        Parameter p (UnisonVoiceCount, "Bits", 0.0f, maximum, 0.0f);
        BitFlagsGroupContainer group (&p, "", {});
        EXPECT_EQ (group.children.size(), bits) << maximum;
        if (! group.children.empty())
        {
            // Without labels, the top switch is named by its bit's value; for example, maximum 15
            // gives four switches and the last reads 8.
            EXPECT_EQ (group.children.back()->lookAndFeel.onText, juce::String (1 << (bits - 1))) << "the bit's value names an unlabelled switch";
        }
    }
}

TEST_F (SwitchContainersTest, FiveSwitchesMakeRowsOfTwoTwoAndOne)
{
    setRoundMetrics();
    auto group = rig.make<OnOffGroupContainer> (Retrigger, "Group", ContainerType::OnOffGroup, { ArpeggiatorState, FilterState, DoubleFilter, Retrigger },
                                                { "A", "B", "C" }, { 0, 0, 104, 112 });
    // The five switches are the group's own parameter followed by the four linked ones, so
    // Retrigger appears both first and last.
    ASSERT_EQ (group->children.size(), 5u);
    // Only three labels exist, and each of the first three switches uses its single label for both
    // texts.
    EXPECT_EQ (group->children[3]->lookAndFeel.onText, "ON") << "no label for the fourth";
    EXPECT_EQ (group->children[1]->lookAndFeel.offText, "B");

    // T = 2: x0 = 1 + 2, y0 = 4 + 12 + 1; columns (104 - 4) / 2 = 50 wide, rows (112 - 8 - 12) / 3.
    const float rh = (112.0f - 8.0f - 12.0f) / 3.0f;
    // rh is 92 / 3, about 30.67, so each switch is (int) 28.67 = 28 high, leaving a gap of 2.
    const int ih = (int) (rh - 2.0f);
    // Cells are 50 wide less a 2 pixel gap, giving 48, and the second column starts at 3 + 50 =
    // 53. Rows start at 17, 17 + 30.67 and 17 + 61.33, which truncate to 17, 47 and 78. The fifth
    // switch, alone in its row, spans both columns at 100 - 2 = 98 wide.
    const juce::Rectangle<int> expected[] = {
        { 3, 17, 48, ih }, { 53, 17, 48, ih }, { 3, (int) (rh + 17.0f), 48, ih }, { 53, (int) (rh + 17.0f), 48, ih }, { 3, (int) (2.0f * rh + 17.0f), 98, ih },
    };
    for (std::size_t k = 0; k < 5; ++k)
    {
        EXPECT_EQ (group->children[k]->getBounds(), expected[k]) << k;
        // The switches hide their own titles and drop their left padding, so the grid alone
        // decides where they sit.
        EXPECT_FALSE (group->children[k]->showTitle);
        EXPECT_EQ (group->children[k]->paddingLeft(), 0.0f);
    }
}

TEST_F (SwitchContainersTest, GroupPassesColourDimmingAndRefreshToItsSwitches)
{
    auto group = rig.make<OnOffGroupContainer> (Retrigger, "", ContainerType::OnOffGroup, { DoubleFilter });
    group->setAccentColour (juce::Colour (0xffffcc00));
    group->setDimmed (true);
    for (auto& child : group->children)
    {
        EXPECT_EQ (child->lookAndFeel.accentColour, juce::Colour (0xffffcc00));
        EXPECT_TRUE (child->lookAndFeel.dimmed);
    }
    rig.setPlain (DoubleFilter, 1.0f);
    tick (*group);
    // children[0] is the group's own Retrigger, so the linked DoubleFilter is children[1]; the
    // tick passes its new value down.
    EXPECT_TRUE (group->children[1]->button->getToggleState());
}

TEST_F (SwitchContainersTest, SimpleButtonShowsItsTitleAsWrittenAndPassesClicksOn)
{
    auto block = rig.make<SimpleButtonContainer> (Retrigger, "Reset all", ContainerType::SimpleButton);
    ASSERT_NE (block, nullptr);
    // The button shows the title as written, not upper-cased, and the container hides its title
    // strip.
    EXPECT_EQ (block->button->getButtonText(), "Reset all");
    EXPECT_FALSE (block->showTitle);

    // Without a delegate the click is ignored, so it must neither crash nor count.
    block->buttonClicked (block->button.get()); // without delegate: nothing
    CountingButtonDelegate delegate;
    block->buttonDelegate = &delegate;
    block->buttonClicked (block->button.get());
    ASSERT_EQ (delegate.clicked.size(), 1u);
    // The delegate receives the container, not the juce button that was pressed. No undo step is
    // made, since a simple button writes no parameter.
    EXPECT_EQ (delegate.clicked[0], block.get());
    EXPECT_EQ (rig.undoSteps(), 0);
}

TEST_F (SwitchContainersTest, ExtraButtonTogglesAllBitsAndNone)
{
    auto group = rig.make<BitFlagsGroupContainer> (ArpeggiatorOctaveRange, "", ContainerType::BitFlagsGroup);
    // The first click with a null sender writes the end of the range, 5, and the second writes 0,
    // so these clicks alternate between all and none.
    group->buttonClicked (nullptr);
    EXPECT_EQ (rig.plain (ArpeggiatorOctaveRange), 5.0f) << "the end of the range";
    group->buttonClicked (nullptr);
    EXPECT_EQ (rig.plain (ArpeggiatorOctaveRange), 0.0f);
}
