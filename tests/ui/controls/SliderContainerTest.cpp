// Faders, knobs and waveform knobs: layout, binding to the host parameter, the engine's live
// modulation and the knob's activity light.

#include "ControlsTestSupport.h"

#include "ui/controls/KnobContainer.h"
#include "ui/controls/WaveformKnobContainer.h"

using namespace controlstest;
using namespace ParameterIndex;

namespace
{
using SliderContainerTest = ControlsTest;
} // namespace

TEST_F (SliderContainerTest, FaderKeepsThePaddingsAndKnobsIgnoreThem)
{
    setRoundMetrics();
    auto fader = rig.make<SliderContainer> (Osc1SquareGain, "Square", ContainerType::Slider, {}, {}, { 0, 0, 100, 200 });
    auto knob = rig.make<KnobContainer> (Volume, "Volume", ContainerType::Knob, {}, {}, { 0, 0, 100, 200 });
    ASSERT_NE (fader, nullptr);
    ASSERT_NE (knob, nullptr);

    // T = 2: 2 at the sides, 4 above and below, under a title strip of 12.
    EXPECT_EQ (fader->slider->getBounds(), juce::Rectangle<int> (2, 16, 96, 200 - 8 - 12));
    EXPECT_EQ (fader->slider->getSliderStyle(), juce::Slider::LinearVertical);
    EXPECT_EQ (knob->slider->getBounds(), juce::Rectangle<int> (0, 12, 100, 200 - 12));
    EXPECT_EQ (knob->slider->getSliderStyle(), juce::Slider::RotaryHorizontalVerticalDrag);
    EXPECT_EQ (knob->slider->getTextBoxPosition(), juce::Slider::NoTextBox);
}

// The slider follows a value the host gives its parameter at the editor's next tick, read there
// (nothing listens on the thread that changed it); what the user sets reaches the parameter and
// the engine at once.
TEST_F (SliderContainerTest, AttachmentFollowsTheHostParameterAtTheTickAndWritesIt)
{
    auto knob = rig.make<KnobContainer> (Glide, "Glide", ContainerType::Knob);
    ASSERT_NE (knob->sliderAttachment, nullptr);
    EXPECT_DOUBLE_EQ (knob->slider->getValue(), rig.plain (Glide));
    EXPECT_TRUE (knob->refreshOnTimer) << "the knob follows its parameter on the timer";

    rig.setPlain (Glide, 250.0f);
    tick (*knob);
    EXPECT_NEAR (knob->slider->getValue(), 250.0, 0.5);

    knob->slider->setValue (1000.0, juce::sendNotificationSync);
    EXPECT_NEAR (rig.plain (Glide), 1000.0f, 1.0f);
    EXPECT_NEAR (rig.engineValue (Glide), 1000.0f, 1.0f);
}

TEST_F (SliderContainerTest, ParameterUnknownToTheStateLeavesTheSliderUnboundButLive)
{
    // The cutoff's index (which the engine publishes) under an ID the state does not have.
    Parameter stranger (FilterCutoff, "NoSuchParameter", 20.0f, 20000.0f, 6000.0f);
    SliderContainer block (&stranger, "X", {});
    block.attach (rig.state());
    EXPECT_EQ (block.sliderAttachment, nullptr);
    EXPECT_NE (block.liveValue, nullptr);
    EXPECT_TRUE (block.refreshOnTimer);
}

TEST_F (SliderContainerTest, LiveValueRepaintsOnlyWhenItMovesAndCarriesTheModulationFlag)
{
    auto knob = rig.make<KnobContainer> (VibratoAmount, "Amount", ContainerType::Knob);
    ASSERT_TRUE (knob->refreshOnTimer);
    rig.renderBlock(); // the mod wheel's default destination is the vibrato amount
    ASSERT_TRUE (rig.kernel().isModulated (VibratoAmount));

    auto* live = rig.kernel().getLiveValues (VibratoAmount);
    live->store (0.25f);
    tick (*knob);
    EXPECT_EQ (knob->lookAndFeel.liveValue, 0.25f);
    EXPECT_TRUE (knob->lookAndFeel.showLiveValue);

    editortest::render (*knob); // rebuilds the cached paths
    ASSERT_FALSE (knob->lookAndFeel.valuePath.isEmpty());
    tick (*knob);
    EXPECT_FALSE (knob->lookAndFeel.valuePath.isEmpty()) << "an unchanged live value rebuilds nothing";

    live->store (0.5f);
    tick (*knob);
    EXPECT_TRUE (knob->lookAndFeel.valuePath.isEmpty());
    EXPECT_EQ (knob->lookAndFeel.liveValue, 0.5f);

    // With live values turned off a fader ignores them.
    knob->showLiveValue = false;
    live->store (0.75f);
    tick (*knob);
    EXPECT_EQ (knob->lookAndFeel.liveValue, 0.5f);
}

TEST_F (SliderContainerTest, ActivityLightTakesAPulseOnceAndFades)
{
    auto knob = rig.make<KnobContainer> (Volume, "Volume", ContainerType::Knob, { Peak });
    ASSERT_NE (knob, nullptr);
    ASSERT_EQ (knob->ledParameter, rig.entry (Peak));
    knob->showLiveValue = false; // the light runs all the same

    auto* pulse = rig.kernel().getLiveValues (Peak);
    pulse->store (1.0f);
    tick (*knob);
    EXPECT_FLOAT_EQ (knob->ledLevel, 1.0f);
    EXPECT_EQ (pulse->load(), 0.0f) << "the light consumes the engine's pulse";

    tick (*knob);
    EXPECT_FLOAT_EQ (knob->ledLevel, 0.96f);
    tick (*knob);
    EXPECT_NEAR (knob->ledLevel, 0.890f, 0.001f);

    float previous = knob->ledLevel;
    for (int i = 0; i < 20 && knob->ledLevel > 0.0f; ++i)
    {
        tick (*knob);
        EXPECT_LT (knob->ledLevel, previous);
        previous = knob->ledLevel;
    }
    EXPECT_EQ (knob->ledLevel, 0.0f);

    auto plain = rig.make<KnobContainer> (Volume, "Volume", ContainerType::Knob);
    EXPECT_EQ (plain->ledValue, nullptr) << "no linked parameter, no light";
}

// The light has a source of its own: the editor's timer drives it even for a knob whose own
// parameter the engine publishes nothing for.
TEST_F (SliderContainerTest, ActivityLightLightsOnAKnobWithoutALiveValueOfItsOwn)
{
    auto knob = rig.make<KnobContainer> (Glide, "Glide", ContainerType::Knob, { Peak });
    ASSERT_EQ (knob->liveValue, nullptr);
    ASSERT_NE (knob->ledValue, nullptr);
    const auto dark = editortest::render (*knob);

    rig.kernel().getLiveValues (Peak)->store (1.0f);
    tick (*knob);
    EXPECT_FLOAT_EQ (knob->ledLevel, 1.0f);
    const auto lit = editortest::render (*knob);
    EXPECT_TRUE (editortest::pixelsOf (lit) != editortest::pixelsOf (dark)) << "the light shows brighter";
}

TEST_F (SliderContainerTest, WaveformKnobDrawsItsKindInsteadOfAText)
{
    auto knob = rig.make<WaveformKnobContainer> (Osc2Waveform, "Wave", ContainerType::WaveformKnob, {}, { "waveform|sin|tri|saw|sqr|duty" });
    ASSERT_NE (knob, nullptr);
    EXPECT_TRUE (knob->lookAndFeel.showIcon);
    EXPECT_EQ (knob->lookAndFeel.iconKind, "waveform|sin|tri|saw|sqr|duty");
    EXPECT_TRUE (knob->lookAndFeel.valueLabels.empty());
    EXPECT_EQ (knob->slider->getSliderStyle(), juce::Slider::RotaryHorizontalVerticalDrag);
}

TEST_F (SliderContainerTest, ColourAndDimmingReachTheLookAndFeel)
{
    auto fader = rig.make<SliderContainer> (Osc2Gain, "Gain", ContainerType::Slider);
    fader->setAccentColour (juce::Colour (0xff54bd61));
    fader->setDimmed (true);
    EXPECT_EQ (fader->lookAndFeel.accentColour, juce::Colour (0xff54bd61));
    EXPECT_TRUE (fader->lookAndFeel.dimmed);
    EXPECT_TRUE (fader->labelColourDirty);
    EXPECT_EQ (fader->lookAndFeel.parameter, rig.parameter (Osc2Gain));

    fader->setParameter (rig.entry (Peak));
    EXPECT_EQ (fader->lookAndFeel.parameter, nullptr);
}
