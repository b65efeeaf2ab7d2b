/*
 * Checks the peak meter's geometry and drawing, and the LED lamps' brightness. A table of levels
 * is run through levelRectangle for four meter setups, and barBounds is checked for the two-bar
 * and narrow layouts. Rendered images are then probed for the accent, strip, dimmed and pulsing
 * colours. The fixture's two static helpers set a meter up the way the instrument's output and LFO
 * meters are set. Each test builds its own views, so no state passes between tests.
 */
#include "EditorTestSupport.h"

#include "ui/views/LEDView.h"
#include "ui/views/PeakMeterView.h"

#include <cmath>

namespace
{
class MeterViewTest : public editortest::EditorTest
{
protected:
    // The two meters of the instrument, as its editor sets them up.
    static void makeOutputMeter (PeakMeterView& m)
    {
        m.narrow = true;
        m.twoBars = false;
        m.inverted = true;
    }
    // Linear and bipolar, so the bar grows up or down from the centre line rather than from an
    // edge.
    static void makeLfoMeter (PeakMeterView& m)
    {
        m.twoBars = false;
        m.dBScale = false;
        m.bipolar = true;
        m.inverted = true;
    }
};

enum class Meter
{
    output,
    lfo,
    plain,
    plainInverted
};

struct LevelCase
{
    const char* name;
    Meter meter;
    float value;
    float top, height; // the filled rectangle as shares of the height
};

// Lets GoogleTest print a failing case by its name rather than by its bytes.
void PrintTo (const LevelCase& c, std::ostream* os) { *os << c.name; }

class MeterLevelTest : public MeterViewTest, public ::testing::WithParamInterface<LevelCase>
{
};
} // namespace

TEST_P (MeterLevelTest, FillsItsShareOfTheHeight)
{
    const auto& c = GetParam();
    PeakMeterView meter;
    if (c.meter == Meter::output)
        makeOutputMeter (meter);
    else if (c.meter == Meter::lfo)
        makeLfoMeter (meter);
    else
    {
        // Both plain setups are linear and differ only in inversion: the plain bar hangs from the
        // top, and the inverted one leaves the top empty.
        meter.dBScale = false;
        meter.inverted = c.meter == Meter::plainInverted;
    }

    const int H = 200;
    const auto level = meter.levelRectangle (c.value, 0, 1, 30, H);
    // Dividing by H turns pixels into the shares the table holds; 1e-4 of 200 pixels is far below
    // one pixel.
    EXPECT_NEAR (level.getY() / (float) H, c.top, 1e-4f);
    EXPECT_NEAR (level.getHeight() / (float) H, c.height, 1e-4f);
}

// Output values: 100 is 0 dB and 80 is −20 dB, 0.375 of the height per 20. At that rate the bar is
// empty 53.33 below 100, at 46.67. Silence and NaN, a meter never written, are empty too. LFO
// values fill from the centre and are clamped to ±1, so 2 fills the whole upper half.
INSTANTIATE_TEST_SUITE_P (
    Meters, MeterLevelTest,
    ::testing::Values (LevelCase { "output_0dB_fills", Meter::output, 100.0f, 0.0f, 1.0f },
                       LevelCase { "output_above_0dB_fills", Meter::output, 130.0f, 0.0f, 1.0f },
                       LevelCase { "output_minus20dB_fills_62_5_percent_from_the_bottom", Meter::output, 80.0f, 0.375f, 0.625f },
                       LevelCase { "output_at_46_67_is_empty", Meter::output, 46.67f, 1.0f, 0.0f },
                       LevelCase { "output_silence_is_empty", Meter::output, 0.0f, 1.0f, 0.0f },
                       LevelCase { "output_never_written_is_empty", Meter::output, std::nanf (""), 1.0f, 0.0f },
                       LevelCase { "lfo_half_fills_the_quarter_above_the_centre", Meter::lfo, 0.5f, 0.25f, 0.25f },
                       LevelCase { "lfo_minus_one_fills_the_lower_half", Meter::lfo, -1.0f, 0.5f, 0.5f },
                       LevelCase { "lfo_two_is_drawn_as_one", Meter::lfo, 2.0f, 0.0f, 0.5f },
                       LevelCase { "plain_bar_hangs_from_the_top", Meter::plain, 0.25f, 0.0f, 0.25f },
                       LevelCase { "inverted_bar_leaves_the_top_empty", Meter::plainInverted, 0.25f, 0.25f, 0.75f }));

TEST_F (MeterViewTest, BarsShareTheWidth)
{
    PeakMeterView meter;
    meter.narrow = false;
    meter.twoBars = true;
    editortest::resetMetrics(); // lineWidth 1: each bar 49 wide, the second from 51
    EXPECT_EQ (meter.barBounds (0, 2, 100, 50), juce::Rectangle<float> (0.0f, 0.0f, 49.0f, 50.0f));
    EXPECT_EQ (meter.barBounds (1, 2, 100, 50), juce::Rectangle<float> (51.0f, 0.0f, 49.0f, 50.0f));

    meter.narrow = true; // 60 % of 25 pixels: 15 wide from 5
    EXPECT_EQ (meter.barBounds (0, 1, 25, 50), juce::Rectangle<float> (5.0f, 0.0f, 15.0f, 50.0f));
    meter.horizontal = true; // narrowing applies to vertical bars only
    EXPECT_EQ (meter.barBounds (0, 1, 25, 50), juce::Rectangle<float> (0.0f, 0.0f, 25.0f, 50.0f));
}

TEST_F (MeterViewTest, DrawnBarShowsTheLevelInTheAccentColour)
{
    // At 80 (−20 dB) on a 200-pixel inverted meter the bar's top is at 0.375 × 200 = 75, so row 70
    // lies in the strip and rows 80 and 199 in the bar. The narrow bar is 60 % of 20 = 12 pixels
    // wide from x 4, so x 2 is bare background.
    std::atomic<float> level { 80.0f };
    PeakMeterView meter;
    makeOutputMeter (meter);
    meter.values = &level;
    meter.setSize (20, 200);
    const auto background = Palette::background;

    auto image = editortest::render (meter, 1.0f, background);
    const auto strip = editortest::over (Palette::accent.withAlpha ((juce::uint8) 0x26), background);
    EXPECT_TRUE (editortest::pixelNear (image, 10, 70, strip));             // above the bar: the strip
    EXPECT_TRUE (editortest::pixelNear (image, 10, 80, Palette::accent));    // the bar's top edge at 62.5 %
    EXPECT_TRUE (editortest::pixelNear (image, 10, 199, Palette::accent));
    EXPECT_TRUE (editortest::pixelNear (image, 2, 100, background));          // outside the narrow bar

    // Dimmed, the bar is the accent at dimmedAlpha composited over the strip, not over the
    // background.
    meter.setDimmed (true);
    image = editortest::render (meter, 1.0f, background);
    EXPECT_TRUE (editortest::pixelNear (image, 10, 150, editortest::over (Palette::accent.withAlpha (Palette::dimmedAlpha), strip)));

    // With pulsing, row 20, above the edge at 75, is white over the bare background. Alpha 153 is
    // 0.6 × 255 at counter 0, and 51 is 0.2 × 255 at counter 196.
    meter.pulsing = true;
    meter.pulseCounter = 0; // brightest: white at 0.6
    image = editortest::render (meter, 1.0f, background);
    EXPECT_TRUE (editortest::pixelNear (image, 10, 20, editortest::over (juce::Colours::white.withAlpha ((juce::uint8) 153), background)));
    meter.pulseCounter = 196; // faintest: 0.2
    image = editortest::render (meter, 1.0f, background);
    EXPECT_TRUE (editortest::pixelNear (image, 10, 20, editortest::over (juce::Colours::white.withAlpha ((juce::uint8) 51), background)));
}

// Two lamps share the 40-pixel height, so rows 10 and 30 fall on the first and the second lamp. An
// unlit lamp is the accent at 102, 40 % of 255, and x 1 lies outside the lamp.
TEST_F (MeterViewTest, LampsShowAtFortyPercentWhenOff)
{
    LEDView leds;
    leds.setCount (2);
    leds.levels[0] = 1.0f;
    leds.levels[1] = 0.0f;
    leds.setSize (20, 40);
    const auto background = Palette::background;
    const auto image = editortest::render (leds, 1.0f, background);
    EXPECT_TRUE (editortest::pixelNear (image, 10, 10, Palette::accent));
    EXPECT_TRUE (editortest::pixelNear (image, 10, 30, editortest::over (Palette::accent.withAlpha ((juce::uint8) 102), background)));
    EXPECT_TRUE (editortest::pixelNear (image, 1, 10, background));

    leds.setDimmed (true); // lamps keep their brightness when dimmed
    EXPECT_TRUE (editortest::pixelNear (editortest::render (leds, 1.0f, background), 10, 10, Palette::accent));

    // With a count of zero nothing is drawn over the background.
    leds.setCount (0);
    EXPECT_TRUE (editortest::pixelNear (editortest::render (leds, 1.0f, background), 10, 10, background));
}
