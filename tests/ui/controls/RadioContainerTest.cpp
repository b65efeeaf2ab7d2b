// Option buttons: where the options come from, which one is lit, what a click writes, and the
// column and row layouts.

#include "ControlsTestSupport.h"

#include "ui/controls/RadioContainer.h"

using namespace controlstest;
using namespace ParameterIndex;

namespace
{
class RadioContainerTest : public ControlsTest
{
protected:
    // Returns the index of the one lit option, or -1 when none is lit, and fails the test if two
    // are lit at once.
    int litOption (RadioContainer& radio)
    {
        int lit = -1;
        for (int i = 0; i < radio.optionCount(); ++i)
            if (radio.buttons[(std::size_t) i]->getToggleState())
            {
                EXPECT_EQ (lit, -1) << "two options lit";
                lit = i;
            }
        return lit;
    }

    // What a click on option i does: the radio group turns the others off (each sending its
    // click), then the clicked one sends its own.
    void click (RadioContainer& radio, int i)
    {
        auto& button = *radio.buttons[(std::size_t) i];
        // The button is held down while its toggle state is set, and that is how a press looks to
        // the container.
        button.setState (juce::Button::buttonDown);
        button.setToggleState (true, juce::sendNotificationSync);
        button.setState (juce::Button::buttonNormal);
    }
};

// Gives "x" followed by the number, so the test can read which integer a button stands for.
std::string repeatText (int i)
{
    return "x" + std::to_string (i);
}
} // namespace

TEST_F (RadioContainerTest, LabelsGiveOptionsFromZeroAndTheValueLightsOne)
{
    auto radio = rig.make<RadioContainer> (ArpeggiatorSyncMode, "Mode", ContainerType::Radio, {}, { "Free", "Sync", "Beat" });
    ASSERT_EQ (radio->optionCount(), 3);
    // Options made from labels take the values 0, 1, 2 in order.
    EXPECT_EQ (radio->optionValues, (std::vector<int> { 0, 1, 2 }));
    EXPECT_EQ (radio->buttons[1]->getButtonText(), "Sync");

    rig.setPlain (ArpeggiatorSyncMode, 2.0f);
    tick (*radio);
    EXPECT_EQ (litOption (*radio), 2);
}

TEST_F (RadioContainerTest, WithoutLabelsTheTextFunctionNamesEveryIntegerOfTheRange)
{
    // Integers 1 to 8 give eight options, the first with value 1.
    ParameterSpec definition (1.0f, 8.0f, unitInteger);
    definition.textFunction = [] (int i) { return repeatText (i); };
    Parameter repeats (ArpeggiatorRepeat, "ArpeggiatorRepeat", definition, 1.0f, 0);

    RadioContainer radio (&repeats, "Repeat", {});
    ASSERT_EQ (radio.optionCount(), 8);
    EXPECT_EQ (radio.optionValues.front(), 1);
    EXPECT_EQ (radio.buttons[7]->getButtonText(), "x8");

    radio.attach (rig.state()); // the state's ArpeggiatorRepeat holds 1
    tick (radio);
    // The stored 1 is the first option's value, so index 0 lights.
    EXPECT_EQ (litOption (radio), 0);

    // Both labels and a text function are missing here, so no buttons are made.
    RadioContainer none (rig.parameter (ArpeggiatorRepeat), "", {});
    EXPECT_EQ (none.optionCount(), 0) << "no labels and no text function: no options";
}

TEST_F (RadioContainerTest, ClickWritesTheOptionInItsOwnUndoStep)
{
    auto radio = rig.make<RadioContainer> (ArpeggiatorPlayMode, "Mode", ContainerType::Radio, {}, { "Normal", "Up", "Down", "Up/Down", "Random" });
    tick (*radio);
    ASSERT_EQ (litOption (*radio), 0);

    // Clicking option 3 also switches option 0 off on the way.
    click (*radio, 3);
    EXPECT_EQ (rig.plain (ArpeggiatorPlayMode), 3.0f) << "the option switched off wrote nothing";
    EXPECT_EQ (rig.engineValue (ArpeggiatorPlayMode), 3.0f);
    EXPECT_EQ (rig.undoSteps(), 1);
    tick (*radio);
    EXPECT_EQ (litOption (*radio), 3);

    // The lit option again: a new transaction, but no change to undo.
    auto& undo = rig.processor->undoManager;
    // Clicking the lit option again changes no value, so the undo count stays at 1.
    radio->buttons[3]->onClick();
    EXPECT_EQ (rig.undoSteps(), 1);
    // One undo returns to option 0, the value before the first click.
    undo.undo();
    EXPECT_EQ (rig.plain (ArpeggiatorPlayMode), 0.0f);
}

TEST_F (RadioContainerTest, NormalisedOptionsShareTheRangeEvenly)
{
    auto radio = rig.make<RadioContainer> (Osc2Waveform, "", ContainerType::Radio, {}, { "a", "b", "c", "d", "e" });
    radio->normalised = true;

    // Five normalised options sit at i / 4, so option 3 writes 0.75.
    click (*radio, 3);
    EXPECT_NEAR (rig.plain (Osc2Waveform), 0.75f, 0.001f);

    // 0.74 x 4 = 2.96, which the test expects to still light option 3.
    radio->parameterChanged ("Osc2Waveform", 0.74f);
    tick (*radio);
    EXPECT_EQ (litOption (*radio), 3);

    Parameter single (Osc2Waveform, "Osc2Waveform", 0.0f, 1.0f, 0.0f);
    RadioContainer one (&single, "", { "only" });
    one.normalised = true;
    one.attach (rig.state());
    one.buttons[0]->setState (juce::Button::buttonDown);
    // With one option there is no i / (n - 1) step, and it writes 0.
    one.buttons[0]->onClick();
    EXPECT_EQ (rig.plain (Osc2Waveform), 0.0f) << "one option writes the start, no division by zero";
}

TEST_F (RadioContainerTest, IndexOutsideTheOptionsLightsNothingNew)
{
    auto radio = rig.make<RadioContainer> (LfoSyncMode, "", ContainerType::Radio, {}, { "Free", "Beat", "Trig" });
    tick (*radio);
    // 7 is past the last of the three options; option 0 stays lit and no refresh is left pending.
    radio->parameterChanged ("LfoSyncMode", 7.0f);
    tick (*radio);
    EXPECT_EQ (litOption (*radio), 0);
    EXPECT_FALSE (radio->pendingRefresh);
}

TEST_F (RadioContainerTest, RowAndColumnLayouts)
{
    setRoundMetrics(); // T = 2, gap = 0.5 x lineWidth = 1, title 12
    auto radio = rig.make<RadioContainer> (FilterType, "", ContainerType::Radio, {}, { "lowpass", "hipass", "bandpass", "notch" }, { 0, 0, 200, 60 });
    radio->setHorizontal (true);
    // (196 - 3) / 4 = 48.25 wide, at 2, 51, 100 and 149, from the top padding under the title.
    const int xs[] = { 2, 51, 100, 149 };
    for (int i = 0; i < 4; ++i)
        EXPECT_EQ (radio->buttons[(std::size_t) i]->getBounds(), juce::Rectangle<int> (xs[i], 16, 48, 60 - 12 - 8)) << i;

    radio->setHorizontal (false);
    // Four rows share 60 - 12 - 8 - 3 = 37, so h = 9.25.
    const float h = (60.0f - 12.0f - 8.0f - 3.0f) / 4.0f;
    EXPECT_EQ (radio->buttons[0]->getBounds(), juce::Rectangle<int> (2, 16, 196, (int) h));
    // Option 2 starts after two rows and two gaps of 1: 16 + 18.5 + 2 = 36.5, cut down to 36.
    EXPECT_EQ (radio->buttons[2]->getY(), (int) (16.0f + 2.0f * h + 2.0f));

    radio->setNarrowButtons (true); // no wider than the content is high: 48, centred
    // The 48-wide buttons are centred in 200: (200 - 48) / 2 = 76.
    EXPECT_EQ (radio->buttons[0]->getBounds(), juce::Rectangle<int> (76, 16, 48, (int) h));

    radio->setIconMode (true);
    // Icon mode is passed on to the buttons' look-and-feel.
    EXPECT_TRUE (radio->lookAndFeel.drawIcon);
}
