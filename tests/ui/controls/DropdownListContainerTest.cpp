// Dropdown lists: items, wrapping arrows, picks as undo steps, host changes, colours and layout.

#include "ControlsTestSupport.h"

#include "ui/controls/DropdownListContainer.h"

using namespace controlstest;
using namespace ParameterIndex;

namespace
{
// Fixture helpers shared by the dropdown tests; each list they build is created through the rig,
// so it is already attached to the state.
class DropdownListContainerTest : public ControlsTest
{
protected:
    // Returns the labels of the rig's parameter at the given index, which the tests pass to the
    // list as its items.
    std::vector<std::string> choiceLabels (int index) { return rig.parameter (index)->labels; }

    // Builds a dropdown for the parameter at the given index, titled "Target", 160 by 60, with
    // that parameter's labels as its items, so item i stands for plain value i.
    std::unique_ptr<DropdownListContainer> destinationList (int index = LfoDestination1)
    {
        return rig.make<DropdownListContainer> (index, "Target", ContainerType::DropdownList, {}, choiceLabels (index), { 0, 0, 160, 60 });
    }
};
} // namespace

TEST_F (DropdownListContainerTest, ItemsComeFromTheTextFunctionOrTheSpacedLabels)
{
    auto fromLabels = destinationList();
    // One item per label, so the list and the parameter's choices line up by index.
    ASSERT_EQ (fromLabels->items.size(), (int) choiceLabels (LfoDestination1).size());
    EXPECT_EQ (fromLabels->items[0], "None");
    // The test expects the spaced form of the label here, at index 5.
    EXPECT_EQ (fromLabels->items.indexOf ("Osc1 Square Gain"), 5);
    EXPECT_EQ (fromLabels->comboBox->getNumItems(), fromLabels->items.size());
    // Combo IDs are item index plus one, because a JUCE ComboBox cannot use ID 0 for an item;
    // index 0 is ID 1, index 3 is ID 4.
    EXPECT_EQ (fromLabels->comboBox->getItemId (0), 1);

    // An integer range of 0 to 9 holds ten values, so the text function gives ten items.
    ParameterSpec definition (0.0f, 9.0f, unitInteger);
    definition.textFunction = [] (int i) { return "Step " + std::to_string (i); };
    Parameter steps (UnisonTarget, "UnisonTarget", definition, 0.0f, 0);
    // The label list { "ignored" } is passed but the text function wins, as the next two checks
    // show.
    DropdownListContainer fromFunction (&steps, "", { "ignored" }, {});
    ASSERT_EQ (fromFunction.items.size(), 10);
    EXPECT_EQ (fromFunction.items[9], "Step 9");
}

TEST_F (DropdownListContainerTest, ArrowsWrapAroundAndEachClickIsOneUndoStep)
{
    auto list = destinationList();
    const int n = list->items.size();
    // The first tick makes the list show the stored value 0, so the previous arrow starts from
    // index 0.
    tick (*list);

    // Previous from index 0 wraps to the last index, n - 1, and writes through to the plain value,
    // the engine and the undo history.
    list->previousButton->onClick();
    EXPECT_EQ (rig.plain (LfoDestination1), (float) (n - 1));
    EXPECT_EQ (rig.engineValue (LfoDestination1), (float) (n - 1));
    EXPECT_EQ (rig.undoSteps(), 1);
    // The label only catches up on a tick, not inside the click.
    tick (*list);
    EXPECT_EQ (list->valueLabel->getText(), list->items[n - 1]);

    // Next from n - 1 wraps back to 0 as a second, separate undo step.
    list->nextButton->onClick();
    EXPECT_EQ (rig.plain (LfoDestination1), 0.0f);
    EXPECT_EQ (rig.undoSteps(), 2);

    // One undo reverts only the second click, leaving n - 1.
    rig.processor->undoManager.undo();
    EXPECT_EQ (rig.plain (LfoDestination1), (float) (n - 1));
}

TEST_F (DropdownListContainerTest, PickingAnotherItemWritesOnceAndTheSameItemNothing)
{
    auto list = destinationList();
    // After this tick the combo shows ID 1, the stored index 0.
    tick (*list);

    // Selecting the ID already shown must add no undo step.
    list->comboBox->setSelectedId (1, juce::sendNotificationSync); // already shown: no change
    EXPECT_EQ (rig.undoSteps(), 0);

    // ID 4 is index 3, written once as a plain value of 3.
    list->comboBox->setSelectedId (4, juce::sendNotificationSync);
    EXPECT_EQ (rig.plain (LfoDestination1), 3.0f);
    EXPECT_EQ (rig.undoSteps(), 1);
}

TEST_F (DropdownListContainerTest, HostChangeShowsOnTheNextTickInLabelAndPopup)
{
    auto list = destinationList (ModWheelDestination1);
    // The host sets index 6 directly; the list does not see it until it ticks.
    rig.setPlain (ModWheelDestination1, 6.0f);
    EXPECT_NE (list->valueLabel->getText(), list->items[6]) << "nothing before the tick";
    tick (*list);
    EXPECT_EQ (list->valueLabel->getText(), list->items[6]);
    // Index 6 shows in the combo as ID 7.
    EXPECT_EQ (list->comboBox->getSelectedId(), 7);

    // 400 lies far past the last item; after the tick the label is left empty.
    list->parameterChanged ("ModWheelDestination1", 400.0f);
    tick (*list);
    EXPECT_EQ (list->valueLabel->getText(), "") << "an index outside the list shows nothing";
}

TEST_F (DropdownListContainerTest, DimmingDimsLabelAndArrowsButNeverTheItemColours)
{
    auto list = rig.make<DropdownListContainer> (UnisonTarget, "Target", ContainerType::DropdownList);
    const juce::Colour coral (0xffff6759);
    list->setAccentColour (coral);
    list->setDimmed (true);

    // Dimming keeps the accent's hue but sets its alpha to 0x66.
    const auto dimmed = coral.withAlpha ((juce::uint8) 0x66);
    EXPECT_EQ (list->valueLabel->findColour (juce::Label::textColourId), dimmed);
    EXPECT_EQ (list->previousButton->arrowColour, dimmed);
    EXPECT_EQ (list->nextButton->arrowColour, dimmed);
    // The popup's look-and-feel takes the dimmed colour too, but the colours on the menu items
    // themselves stay at full accent.
    EXPECT_EQ (list->comboLookAndFeel.itemColour, dimmed);

    // Reads the first item of the combo's popup menu to check its own colour.
    juce::PopupMenu::MenuItemIterator items (*list->comboBox->getRootMenu());
    ASSERT_TRUE (items.next());
    EXPECT_EQ (items.getItem().colour, coral);
}

TEST_F (DropdownListContainerTest, ItemListIsRebuiltOnlyForANewAccentWithoutItemColours)
{
    auto list = rig.make<DropdownListContainer> (UnisonTarget, "", ContainerType::DropdownList);
    // Returns the colour of the first popup item, read afresh on each call.
    const auto firstColour = [&list] {
        juce::PopupMenu::MenuItemIterator items (*list->comboBox->getRootMenu());
        items.next();
        return items.getItem().colour;
    };

    // With no item colours set, a new accent recolours the popup items.
    list->setAccentColour (juce::Colour (0xff54bd61));
    EXPECT_EQ (firstColour(), juce::Colour (0xff54bd61));

    // Item colours are given as ARGB integers; once set, the first item takes the first of them.
    list->setItemColours ({ (int) 0xff1d1d1du, (int) 0xffeee2dfu });
    EXPECT_EQ (firstColour(), juce::Colour (0xff1d1d1d));
    // A later accent change leaves the item colours alone but still reaches the value label.
    list->setAccentColour (juce::Colour (0xffffa600));
    EXPECT_EQ (firstColour(), juce::Colour (0xff1d1d1d)) << "item colours stay";
    EXPECT_EQ (list->valueLabel->findColour (juce::Label::textColourId), juce::Colour (0xffffa600));
}

TEST_F (DropdownListContainerTest, ArrowsTakeTheirWidthAndCanBeHidden)
{
    setRoundMetrics(); // lineWidth 2, title 12
    auto list = destinationList();
    // a = min (18 x 2, 0.8 x 48, 0.25 x 160) = 36
    EXPECT_EQ (list->previousButton->getBounds(), juce::Rectangle<int> (4, 12, 36, 48));
    // The next arrow ends 4 in from the right: 160 - 4 - 36 = 120... placed at 124 with width 36.
    EXPECT_EQ (list->nextButton->getBounds(), juce::Rectangle<int> (124, 12, 36, 48));
    // The label fills the 80 between the arrows, 4 shorter than they are.
    EXPECT_EQ (list->valueLabel->getBounds(), juce::Rectangle<int> (40, 12, 80, 44));
    // The combo spans the whole width under the title, behind the arrows and the label.
    EXPECT_EQ (list->comboBox->getBounds(), juce::Rectangle<int> (0, 12, 160, 48));

    list->setShowArrows (false);
    EXPECT_FALSE (list->previousButton->isVisible());
    // Without arrows the label runs from 4 to 156, that is 160 - 2 x 4 = 152 wide.
    EXPECT_EQ (list->valueLabel->getBounds(), juce::Rectangle<int> (4, 12, 152, 44));
}

TEST_F (DropdownListContainerTest, PopupOpensInOneColumnPerTwentyItems)
{
    // 19 items give 1 column, 20 give 2 and 45 give 3, which matches count / 20 + 1 in integer
    // division.
    for (const auto& [count, columns] : { std::pair (19, 1), { 20, 2 }, { 45, 3 } })
    {
        std::vector<std::string> labels;
        for (int i = 0; i < count; ++i)
            labels.push_back ("Item" + std::to_string (i));
        // A plain range of 0 to count - 1, under an ID the state does not hold, so the list stays
        // unattached.
        Parameter p (UnisonTarget, "Unbound", 0.0f, (float) (count - 1), 0.0f);
        DropdownListContainer list (&p, "", labels, {});
        // A throwaway label that the popup-options call takes as an argument.
        juce::Label label;
        const auto options = list.comboLookAndFeel.getOptionsForComboBoxPopupMenu (*list.comboBox, label);
        EXPECT_EQ (options.getMinimumNumColumns(), columns) << count << " items";
    }
}

TEST_F (DropdownListContainerTest, DisplayValueLeavesTheListUnbound)
{
    // Peak is a display value, not a host parameter, so attaching binds the list to nothing.
    DropdownListContainer list (rig.entry (Peak), "", { "A", "B" }, {});
    list.attach (rig.state());
    tick (list);
    // With no bound value the list shows its first item.
    EXPECT_EQ (list.valueLabel->getText(), "A");
    list.nextButton->onClick();
    // The arrow moves the list's own index, but there is no parameter to write, so no undo step is
    // made.
    EXPECT_EQ (list.selectedIndex, 1);
    EXPECT_EQ (rig.undoSteps(), 0);
}
