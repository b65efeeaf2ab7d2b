// Meters and lamps: repaint only on change (or while pulsing), the flash lamp's fade, one bar for
// one published value, and dimming that leaves the bars alone.

#include "ControlsTestSupport.h"

#include "ui/controls/LEDContainer.h"
#include "ui/controls/PeakMeterContainer.h"

using namespace controlstest;
using namespace ParameterIndex;

namespace
{
using MeterContainersTest = ControlsTest;
} // namespace

TEST_F (MeterContainersTest, MeterRepaintsOnlyWhenTheValueMoves)
{
    auto meter = rig.make<PeakMeterContainer> (Peak, "", ContainerType::PeakMeter);
    ASSERT_NE (meter, nullptr);
    ASSERT_TRUE (meter->meterView->isVisible());
    // The engine's live slot for Peak; storing to it stands for the audio side publishing a level.
    auto* level = rig.kernel().getLiveValues (Peak);
    level->store (0.0f);

    // This first tick may repaint once to show the starting value, so it serves as the baseline.
    tick (*meter);
    const int afterFirst = meter->meterView->pulseCounter;
    for (int i = 0; i < 5; ++i)
        tick (*meter);
    EXPECT_EQ (meter->meterView->pulseCounter, afterFirst) << "a silent engine repaints nothing";

    // Two ticks after a change repaint once: the first sees 80 and the second sees it unchanged.
    level->store (80.0f);
    tick (*meter);
    tick (*meter);
    EXPECT_EQ (meter->meterView->pulseCounter, afterFirst + 1);
    EXPECT_EQ (meter->meterView->lastValues[0], 80.0f);

    // A pulsing meter repaints on each of the three ticks, which gives afterFirst + 1 + 3.
    meter->meterView->pulsing = true;
    for (int i = 0; i < 3; ++i)
        tick (*meter);
    EXPECT_EQ (meter->meterView->pulseCounter, afterFirst + 4) << "a pulsing meter repaints every tick";
}

TEST_F (MeterContainersTest, TwoBarsNeedTwoPublishedValues)
{
    // LfoMeter publishes one value, which limits the meter to one bar further down.
    auto meter = rig.make<PeakMeterContainer> (LfoMeter, "", ContainerType::PeakMeter);
    meter->setMeterOptions (false, true, true, false, true);
    EXPECT_TRUE (meter->meterView->bipolar);
    EXPECT_FALSE (meter->meterView->dBScale);
    tick (*meter);
    const int before = meter->meterView->pulseCounter;

    // "LfoMeter" publishes one value: asked for two bars, the meter keeps one.
    meter->setMeterOptions (true, true, true, false, true);
    EXPECT_FALSE (meter->meterView->twoBars);
    // Forcing two bars directly is undone at the next tick, and that tick does not repaint.
    meter->meterView->twoBars = true;
    tick (*meter);
    EXPECT_FALSE (meter->meterView->twoBars);
    EXPECT_EQ (meter->meterView->pulseCounter, before);

    // A display value of two floats may show two bars; switching repaints without a new value.
    ParameterBase pair (200, "LevelPair", 2);
    PeakMeterContainer twoBarMeter (&pair, "");
    tick (twoBarMeter);
    twoBarMeter.setMeterOptions (true, false, false, true, false);
    tick (twoBarMeter);
    EXPECT_TRUE (twoBarMeter.meterView->twoBars);
    // Across both ticks the meter repaints only once.
    EXPECT_EQ (twoBarMeter.meterView->pulseCounter, 1);
}

TEST_F (MeterContainersTest, FlashLampTakesTheTriggerAndFades)
{
    auto lamp = rig.make<LEDContainer> (LfoMeter, "", ContainerType::LED);
    ASSERT_NE (lamp, nullptr);
    // In fade mode the lamp takes the trigger value and fades it, rather than showing it as it
    // stands.
    lamp->setFlashDecay (true);
    auto* trigger = rig.kernel().getLiveValues (LfoMeter);

    trigger->store (1.0f);
    // The levels expected on four ticks in a row after one trigger of 1.
    const float expected[] = { 1.0f, 0.88f, 0.5198f, 0.0f };
    for (float level : expected)
    {
        tick (*lamp);
        EXPECT_NEAR (lamp->meterView->levels[0], level, 0.0005f);
        // The lamp resets the trigger to 0 on the first tick, so later ticks only fade and never
        // take it again.
        EXPECT_EQ (trigger->load(), 0.0f);
    }
}

TEST_F (MeterContainersTest, PlainLampFollowsItsValue)
{
    auto lamp = rig.make<LEDContainer> (LfoMeter, "", ContainerType::LED);
    auto* value = rig.kernel().getLiveValues (LfoMeter);
    value->store (0.3f);
    tick (*lamp);
    EXPECT_FLOAT_EQ (lamp->meterView->levels[0], 0.3f);
    // Without fade mode the lamp copies the value and leaves it in place.
    EXPECT_FLOAT_EQ (value->load(), 0.3f) << "a plain lamp only reads";
}

TEST_F (MeterContainersTest, DimmingLeavesTheBarsAndNoSourceShowsNothing)
{
    auto meter = rig.make<PeakMeterContainer> (Peak, "", ContainerType::PeakMeter);
    meter->setAccentColour (juce::Colour (0xff54bd61));
    meter->setDimmed (true);
    // Dimming does not reach the meter view, which keeps the full accent; only the label colour is
    // marked for redraw.
    EXPECT_FALSE (meter->meterView->dimmed);
    EXPECT_EQ (meter->meterView->accentColour, juce::Colour (0xff54bd61));
    EXPECT_TRUE (meter->labelColourDirty);

    // A value the engine does not publish (a host parameter without live value).
    PeakMeterContainer orphan (rig.entry (Glide), "");
    LEDContainer dark (rig.entry (Glide), "");
    // Both kinds of block go through the same attach, tick and paint while they have no live
    // source.
    for (UIContainer* block : { (UIContainer*) &orphan, (UIContainer*) &dark })
    {
        block->setBounds (0, 0, 40, 80);
        block->attach (rig.state());
        tick (*block);
        editortest::render (*block);
    }
    // Without a published value, neither view is shown.
    EXPECT_FALSE (orphan.meterView->isVisible());
    EXPECT_FALSE (dark.meterView->isVisible());
}
