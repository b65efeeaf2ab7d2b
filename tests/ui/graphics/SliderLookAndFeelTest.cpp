/*
 * Tests SliderLookAndFeel on a CustomSlider: which text it shows, how faders and knobs are filled,
 * the live-value strip and arc, the knob icons and mouse handling. DressedSlider ties one of each
 * together and detaches the look-and-feel in its destructor. The look-and-feel keeps the paths it
 * builds in valuePath, livePath and iconPath, and the tests read those fields after a draw.
 * setLive empties them first, so the next draw rebuilds them from the new live value. Helpers
 * compare two paths point by point and check that a path holds only finite coordinates.
 */
#include "EditorTestSupport.h"

#include "engine/parameters/Parameter.h"
#include "ui/graphics/CustomSlider.h"
#include "ui/graphics/SliderLookAndFeel.h"

#include <cmath>

namespace
{
using namespace editortest;

const juce::Colour background { 0xff1d1d1d };

struct DressedSlider
{
    SliderLookAndFeel lookAndFeel;
    CustomSlider slider;

    // With no text box the whole component is slider area, so pixel positions map straight onto
    // the range; the range defaults to 0 to 1.
    DressedSlider (juce::Slider::SliderStyle style, int width, int height, double minimum = 0.0, double maximum = 1.0)
    {
        slider.setSliderStyle (style);
        slider.setTextBoxStyle (juce::Slider::NoTextBox, true, 0, 0);
        slider.setRange (minimum, maximum);
        slider.setSize (width, height);
        slider.setLookAndFeel (&lookAndFeel);
    }
    ~DressedSlider() { slider.setLookAndFeel (nullptr); }

    juce::Image draw (float scale = 1.0f) { return render (slider, scale, background); }

    // Empties the caches as the owner does after a new live value.
    void setLive (bool shown, float value)
    {
        lookAndFeel.showLiveValue = shown;
        lookAndFeel.liveValue = value;
        lookAndFeel.valuePath.clear();
        lookAndFeel.livePath.clear();
        lookAndFeel.iconPath.clear();
    }
};

// The same points and segments, each coordinate within `tolerance`.
::testing::AssertionResult samePoints (const juce::Path& a, const juce::Path& b, float tolerance = 1.0e-4f)
{
    // Walks both paths in step and fails at the first element where the types differ or the first
    // coordinate pair differs by more than the tolerance; any other coordinates are not compared.
    juce::Path::Iterator i (a), j (b);
    for (int index = 0;; ++index)
    {
        const bool more = i.next();
        if (more != j.next())
            return ::testing::AssertionFailure() << "different lengths at element " << index;
        if (! more)
            return ::testing::AssertionSuccess();
        if (i.elementType != j.elementType || std::abs (i.x1 - j.x1) > tolerance || std::abs (i.y1 - j.y1) > tolerance)
            return ::testing::AssertionFailure() << "element " << index << ": (" << i.x1 << ", " << i.y1 << ") against ("
                                                 << j.x1 << ", " << j.y1 << ")";
    }
}

// Checks all six coordinate fields of every element, and an empty path counts as finite.
bool isFinite (const juce::Path& path)
{
    for (juce::Path::Iterator it (path); it.next();)
        for (float v : { it.x1, it.y1, it.x2, it.y2, it.x3, it.y3 })
            if (! std::isfinite (v))
                return false;
    return true;
}

using SliderLookAndFeelTest = EditorTest;

TEST_F (SliderLookAndFeelTest, DisplayTextPrefersFixedTextThenLabelsThenTheParameter)
{
    Parameter steps (0, "Steps", 0.0f, 8.0f, 2.0f);
    struct Case
    {
        const char* fixedText;
        std::vector<std::string> labels;
        Parameter* parameter;
        double value;
        std::string expected;
    };
    // Fixed text wins over everything else. Labels are picked by value, with 2.7 giving index 2
    // ("saw"), so the value is not rounded to the nearest label. Without labels the parameter
    // formats the value, and with neither the text is empty.
    const Case cases[] = {
        { "LFO", { "A", "B" }, &steps, 1.0, "LFO" },
        { "", { "sin", "tri", "saw", "sqr" }, &steps, 2.7, "saw" },
        { "", { "sin", "tri", "saw" }, nullptr, 7.0, "saw" },  // past the end: the last label
        { "", { "sin", "tri", "saw" }, nullptr, -1.0, "sin" }, // before the start: the first
        { "", {}, &steps, 3.0, "3" },                           // no labels: the parameter's text
        { "", {}, nullptr, 3.0, "" },
    };
    for (const auto& c : cases)
    {
        // The range of -1 to 8 keeps the values 7 and -1 from being clamped by the slider before
        // the labels are looked up.
        DressedSlider s (juce::Slider::LinearHorizontal, 100, 20, -1.0, 8.0);
        s.lookAndFeel.fixedText = c.fixedText;
        s.lookAndFeel.valueLabels = c.labels;
        s.lookAndFeel.parameter = c.parameter;
        s.slider.setValue (c.value, juce::dontSendNotification);
        EXPECT_EQ (s.lookAndFeel.displayText (s.slider), c.expected) << c.value;
    }
}

TEST_F (SliderLookAndFeelTest, FaderFillsToTheThumbWithItsValueBeside)
{
    DressedSlider s (juce::Slider::LinearHorizontal, 200, 30);
    s.lookAndFeel.fixedText = "75";
    s.slider.setValue (0.75, juce::dontSendNotification);
    const auto image = s.draw();
    // At 0.75 on a 200-wide fader the thumb is at 150: x 5 shows the accent fill and x 190 the
    // bare background.
    EXPECT_TRUE (pixelNear (image, 5, 15, Palette::accent, 12));
    EXPECT_TRUE (pixelNear (image, 190, 15, background));
    // The text sits just before the thumb at 150: some white there, none after it.
    EXPECT_GT (pixelsDifferingFrom (image, { 100, 2, 48, 26 }, Palette::accent, 90), 10);
    // Nothing after the thumb, from 153 to 197, differs from the background.
    EXPECT_EQ (pixelsDifferingFrom (image, { 153, 2, 44, 26 }, background), 0);
}

TEST_F (SliderLookAndFeelTest, FaderNearItsStartShowsTheTextAfterTheThumb)
{
    DressedSlider s (juce::Slider::LinearHorizontal, 200, 30);
    s.lookAndFeel.fixedText = "88";
    s.slider.setValue (0.1, juce::dontSendNotification); // thumb at 20, less than twice the text height
    const auto image = s.draw();
    // With the thumb at 20 the text must appear in 22 to 62, just after it.
    EXPECT_GT (pixelsDifferingFrom (image, { 22, 2, 40, 26 }, background), 10);
}

TEST_F (SliderLookAndFeelTest, LiveValueStripRunsFromTheValueToTheLiveValueAndHidesWhenDimmed)
{
    DressedSlider s (juce::Slider::LinearHorizontal, 200, 30);
    s.slider.setValue (0.5, juce::dontSendNotification);

    s.setLive (true, 0.8f);
    s.draw();
    // The value 0.5 maps to x 100 and the live value 0.8 to x 160, giving a 60-wide strip 3 tall,
    // centred on y 15 of the 30-pixel slider.
    EXPECT_EQ (s.lookAndFeel.livePath.getBounds(), juce::Rectangle<float> (100.0f, 13.5f, 60.0f, 3.0f));

    s.setLive (true, 0.2f); // below the value: the strip runs the other way
    s.draw();
    // The live value 0.2 maps to x 40, so the strip spans 40 to 100.
    EXPECT_EQ (s.lookAndFeel.livePath.getBounds(), juce::Rectangle<float> (40.0f, 13.5f, 60.0f, 3.0f));

    s.lookAndFeel.dimmed = true;
    s.setLive (true, 0.8f);
    s.draw();
    // A dimmed slider builds no strip even with a live value shown.
    EXPECT_TRUE (s.lookAndFeel.livePath.isEmpty());
}

TEST_F (SliderLookAndFeelTest, KnobLiveArcStartsAtTheValueAngle)
{
    DressedSlider s (juce::Slider::RotaryHorizontalVerticalDrag, 80, 80);
    // On the 80 x 80 knob the centre is at x 40, so an arc that starts straight up begins on that
    // vertical line.
    s.slider.setValue (0.5, juce::dontSendNotification); // straight up
    s.setLive (true, 1.0f);
    s.draw();
    ASSERT_FALSE (s.lookAndFeel.livePath.isEmpty());
    const auto bounds = s.lookAndFeel.livePath.getBounds();
    EXPECT_NEAR (bounds.getX(), 40.0f, 0.5f) << "from the top, clockwise to the end angle";

    s.setLive (true, 0.0f);
    s.draw();
    EXPECT_NEAR (s.lookAndFeel.livePath.getBounds().getRight(), 40.0f, 0.5f) << "anticlockwise to the start angle";

    s.lookAndFeel.dimmed = true;
    s.setLive (true, 1.0f);
    s.draw();
    EXPECT_TRUE (s.lookAndFeel.livePath.isEmpty());
}

TEST_F (SliderLookAndFeelTest, UnusableLiveValuesOrTinyKnobsPutNothingNonFiniteIntoPaths)
{
    // Every pairing of NaN or infinite live values, three styles and a 2- or 60-pixel size must
    // give a finite value path and no live path.
    for (const float live : { std::nanf (""), INFINITY, -INFINITY })
        for (const auto style : { juce::Slider::LinearHorizontal, juce::Slider::LinearVertical, juce::Slider::RotaryHorizontalVerticalDrag })
            for (const int size : { 2, 60 })
            {
                DressedSlider s (style, size, size);
                s.slider.setValue (0.3, juce::dontSendNotification);
                s.setLive (true, live);
                s.draw();
                EXPECT_TRUE (isFinite (s.lookAndFeel.valuePath));
                EXPECT_TRUE (s.lookAndFeel.livePath.isEmpty());
            }
}

// The knob icon for `kind` at `value`, on a 100 x 100 knob whose range ends at `maximum`.
juce::Path knobIcon (const std::string& kind, double value, double maximum = 1.0)
{
    DressedSlider s (juce::Slider::RotaryHorizontalVerticalDrag, 100, 100, 0.0, maximum);
    s.slider.setValue (value, juce::dontSendNotification);
    s.lookAndFeel.showIcon = true;
    s.lookAndFeel.iconKind = kind;
    s.draw();
    return s.lookAndFeel.iconPath;
}

TEST_F (SliderLookAndFeelTest, WaveformWithDutyMorphsOverEightyPercentThenNarrowsTheSquare)
{
    // With a duty entry, the first 80 % of the range repeats the plain waveform morph: value 0.8 *
    // v must give the same points as the plain waveform at v.
    for (const double v : { 0.0, 0.2, 0.5, 0.9, 1.0 })
        EXPECT_TRUE (samePoints (knobIcon ("waveform|sin|tri|saw|sqr|duty", 0.8 * v), knobIcon ("waveform", v))) << v;

    // At the end of the travel the square's high part is 15 % of the cycle.
    const auto narrow = knobIcon ("waveform|sin|tri|saw|sqr|duty", 1.0);
    const auto square = knobIcon ("waveform|sin|tri|saw|sqr|duty", 0.8);
    EXPECT_FALSE (samePoints (narrow, square));
    // Counts the points of the narrowed square that lie on its upper level.
    int high = 0;
    for (juce::Path::Iterator it (narrow); it.next();)
        high += it.y1 < 40.0f ? 1 : 0; // above the middle (50) means the upper level
    EXPECT_EQ (high, 6); // points 1..6 of 41: s = 0.025 .. 0.15
}

TEST_F (SliderLookAndFeelTest, WaveformListsWithoutShapesOrWithOneShape)
{
    // Nothing to morph: a flat line along the top edge from 0.34 to 0.66 of the width.
    const auto flat = knobIcon ("waveform|duty", 0.5);
    // A height of 0 means every point lies on y 0.
    EXPECT_EQ (flat.getBounds(), juce::Rectangle<float> (34.0f, 0.0f, 32.0f, 0.0f));

    // One shape is that shape all the way.
    for (const double v : { 0.0, 0.6, 1.0 })
        EXPECT_TRUE (samePoints (knobIcon ("waveform|saw", v), knobIcon ("waveform", 2.0 / 3.0))) << v;
}

TEST_F (SliderLookAndFeelTest, KnobIconsStayInsideTheKnob)
{
    struct Kind
    {
        std::string name;
        double maximum;
    };
    // Shape and warmth run to 100, so each proportion is scaled to its kind's range before the
    // icon is built.
    for (const auto& kind : { Kind { "doublefilter", 1.0 }, Kind { "shape", 100.0 }, Kind { "warmth", 100.0 }, Kind { "waveform", 1.0 } })
        for (const double proportion : { 0.0, 0.25, 0.5, 1.0 })
        {
            const double v = proportion * kind.maximum;
            const auto icon = knobIcon (kind.name, v, kind.maximum);
            EXPECT_FALSE (icon.isEmpty()) << kind.name;
            EXPECT_TRUE (isFinite (icon)) << kind.name;
            // Each icon, at both ends and in between, must fit the 100 x 100 knob.
            EXPECT_TRUE (juce::Rectangle<float> (0.0f, 0.0f, 100.0f, 100.0f).contains (icon.getBounds())) << kind.name << " " << v;
        }
}

TEST_F (SliderLookAndFeelTest, RightClickLeavesTheValueAndLeftClickMovesIt)
{
    DressedSlider s (juce::Slider::LinearHorizontal, 200, 30);
    s.slider.setValue (0.25, juce::dontSendNotification);
    const juce::Point<float> at (150.0f, 15.0f);

    const auto right = juce::ModifierKeys (juce::ModifierKeys::rightButtonModifier);
    // A right-button press and a drag of 20 pixels must leave the value where it was.
    s.slider.mouseDown (mouseEvent (s.slider, at, right, 0));
    s.slider.mouseDrag (mouseEvent (s.slider, at.translated (20.0f, 0.0f), right, 600));
    s.slider.mouseUp (mouseEvent (s.slider, at, {}, 1200));
    EXPECT_EQ (s.slider.getValue(), 0.25);

    const auto left = juce::ModifierKeys (juce::ModifierKeys::leftButtonModifier);
    s.slider.mouseDown (mouseEvent (s.slider, at, left, 2400));
    s.slider.mouseUp (mouseEvent (s.slider, at, {}, 3000));
    // A left click at x 150 of 200 sets the value to 0.75 directly instead of dragging from 0.25.
    EXPECT_NEAR (s.slider.getValue(), 0.75, 0.01);
}
} // namespace
