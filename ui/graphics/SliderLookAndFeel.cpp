/*
 * Paints faders and knobs from the slider's value and from fields the owner sets on this object.
 * Both draw methods first call refreshCache, which empties the value, live and icon paths when the
 * value or the paint bounds differ from the last build; each method then rebuilds whichever of its
 * paths is empty and fills or strokes them. Text comes from displayText. Knob icons are built by
 * drawKnobIcon, which hands waveform icons to buildWaveformIcon.
 */
#include "ui/graphics/SliderLookAndFeel.h"

#include "engine/parameters/Parameter.h"
#include "ui/graphics/EditorMetrics.h"

#include <algorithm>
#include <cmath>

namespace
{
// The accent with red, green and blue halved: the colour of the live value.
juce::Colour liveColour (juce::Colour accent)
{
    // Integer halving per channel: an accent of (200, 120, 60) gives (100, 60, 30), with alpha
    // unchanged.
    return juce::Colour ((juce::uint8) (accent.getRed() / 2), (juce::uint8) (accent.getGreen() / 2),
                         (juce::uint8) (accent.getBlue() / 2), accent.getAlpha());
}

juce::PathStrokeType miteredStroke (float thickness)
{
    // Mitered joins and butt ends, so arcs stop squarely at their angles and rectangles keep sharp
    // corners.
    return { thickness, juce::PathStrokeType::mitered, juce::PathStrokeType::butt };
}

juce::Colour textColour (bool dimmed)
{
    return Palette::dimmedIf (juce::Colours::white, dimmed);
}
} // namespace

juce::Slider::SliderLayout SliderLookAndFeel::fullAreaLayout (juce::Slider& slider)
{
    juce::Slider::SliderLayout layout;
    layout.sliderBounds = slider.getLocalBounds();
    return layout;
}

bool SliderLookAndFeel::drawsLiveValue() const
{
    // A NaN or infinite live value would give path coordinates that are not finite, so it hides
    // the live strip or arc just as dimming does.
    return showLiveValue && ! dimmed && std::isfinite (liveValue);
}

void SliderLookAndFeel::refreshCache (juce::Slider& slider, int x, int y, int width, int height)
{
    const double value = slider.getValue();
    const int bounds[4] = { x, y, width, height };
    // Any change of value or of any of the four bounds empties all three paths together.
    if ((double) cachedValue != value || ! std::equal (std::begin (bounds), std::end (bounds), std::begin (cachedBounds)))
    {
        cachedValue = (float) value;
        std::copy (std::begin (bounds), std::end (bounds), std::begin (cachedBounds));
        valuePath.clear();
        livePath.clear();
        iconPath.clear();
    }
}

std::string SliderLookAndFeel::displayText (juce::Slider& slider) const
{
    // fixedText wins over value labels and over the parameter's text.
    if (fixedText.isNotEmpty())
        return fixedText.toStdString();

    const auto value = (float) slider.getValue();
    // With no labels and no parameter the text is empty, so nothing is drawn.
    if (valueLabels.empty())
        return parameter != nullptr ? parameter->getText (value) : std::string();

    // Values outside the list (a range wider than its labels) show the nearest end.
    const int last = (int) valueLabels.size() - 1;
    // The value is truncated toward zero before clamping: with three labels, 1.9 shows label 1, 7
    // shows label 2 and -3 shows label 0.
    return valueLabels[(size_t) juce::jlimit (0, last, (int) value)];
}

void SliderLookAndFeel::drawLinearSlider (juce::Graphics& g, int x, int y, int width, int height, float sliderPos, float, float,
                                          juce::Slider::SliderStyle style, juce::Slider& slider)
{
    // Must run before the isEmpty checks below, since it is what empties the paths after a change.
    refreshCache (slider, x, y, width, height);
    const bool horizontal = style == juce::Slider::LinearHorizontal;
    const auto fx = (float) x, fy = (float) y, w = (float) width, h = (float) height;

    if (valuePath.isEmpty())
    {
        if (horizontal)
        {
            // A bipolar fader's bar runs between the track centre and the thumb instead of from
            // the left edge.
            const auto from = bipolar ? (float) (x + width / 2) : fx;
            valuePath.addRectangle (from, fy, sliderPos - from, h);
        }
        else
        {
            // A vertical fader fills from the thumb down to the bottom of the track.
            valuePath.addRectangle (fx, sliderPos, w, h - (sliderPos - fy));
        }

        if (drawsLiveValue())
        {
            // The live strip is a tenth of the track's thickness, centred across it, running from
            // the thumb to the live position; liveValue is a proportion, so it is scaled by the
            // track length, and inverted vertically because 1 is the top.
            if (horizontal)
                livePath.addRectangle (sliderPos, fy + (h - 0.1f * h) * 0.5f, liveValue * w - sliderPos, 0.1f * h);
            else
                livePath.addRectangle (fx + (w - 0.1f * w) * 0.5f, sliderPos, 0.1f * w, (1.0f - liveValue) * h - sliderPos);
        }
    }

    // Dimming lowers alpha at both ends of the gradient: the top drops from opaque to 0x66, the
    // bottom from 0x99 to 0x1a.
    const auto top = dimmed ? accentColour.withAlpha ((juce::uint8) 0x66) : accentColour;
    const auto bottom = accentColour.withAlpha ((juce::uint8) (dimmed ? 0x1a : 0x99));
    // The gradient runs from mid-height to the bottom edge, so the upper half of the bar is the
    // plain top colour.
    g.setGradientFill (juce::ColourGradient (top, 0.0f, (float) (height / 2), bottom, 0.0f, h, false));
    g.fillPath (valuePath);

    if (drawsLiveValue())
    {
        g.setColour (liveColour (accentColour));
        g.fillPath (livePath);
    }

    g.setColour (textColour (dimmed));
    g.drawRect (juce::Rectangle<float> (fx, fy, w, h), halfLineWidth());

    if (bipolar)
    {
        if (horizontal)
        {
            // The centre bar is twice the line width wide and 70 % of the track height, centred on
            // the thumb; a vertical bipolar fader draws no bar, and neither kind draws text.
            const float barWidth = 2.0f * lineWidth();
            g.fillRoundedRectangle (sliderPos - barWidth * 0.5f, fy + 0.15f * h, barWidth, 0.7f * h, 0.4f * barWidth);
        }
        return;
    }

    // The text sits just before the thumb where it fits, else just after it.
    auto font = scaledFont();
    // A horizontal label needs two font heights of room before the thumb, a vertical one one font
    // height above it, judged with the unreduced font: a 12-pixel font fits before a thumb at 30
    // but not at 20.
    const float neededSpace = horizontal ? font.getHeight() * 2.0f : font.getHeight();
    const bool fits = neededSpace <= sliderPos;
    // The font is then capped at 45 % of the track width, which keeps text inside narrow vertical
    // faders.
    font.setHeight (juce::jmin (font.getHeight(), 0.45f * w));
    g.setFont (font);

    juce::Rectangle<int> area;
    if (horizontal)
    {
        const float textWidth = 2.0f * font.getHeight();
        // A box two font heights wide that ends at the thumb when it fits, else starts at it.
        area = { (int) (fits ? sliderPos - textWidth : sliderPos), y, (int) textWidth, height };
    }
    else
    {
        const float textHeight = font.getHeight();
        // The vertical box spans the full width and one font height, above the thumb when it fits,
        // else below it.
        area = { 0, (int) (fits ? sliderPos - textHeight : sliderPos), width, (int) textHeight };
    }
    g.drawFittedText (displayText (slider), area, juce::Justification::centred, 2, 0.0f);
}

void SliderLookAndFeel::drawRotarySlider (juce::Graphics& g, int x, int y, int width, int height, float position,
                                          float startAngle, float endAngle, juce::Slider& slider)
{
    refreshCache (slider, x, y, width, height);
    const float cy = (float) height * 0.5f + (float) y;
    const float cx = (float) width * 0.5f + (float) x;
    // The radius is the integer half of the smaller side: a 61 by 80 knob gets 30.
    const auto radius = (float) juce::jmin (height / 2, width / 2);
    // Interpolates between the start and end angles by the proportional position.
    const float angle = (endAngle - startAngle) * position + startAngle;

    if (valuePath.isEmpty())
    {
        // A ring open at the bottom with a dot in the gap, turned so that the gap points at the value.
        const float ring = radius - thickLineWidth();
        // A knob no larger than the thick line width gets no ring.
        if (ring > 0.0f)
        {
            // The arc runs from -0.9π to 0.9π radians, leaving a 36-degree gap centred at the
            // bottom.
            valuePath.addArc (cx - ring, cy - ring, 2.0f * ring, 2.0f * ring, -2.8274336f, 2.8274336f, true);
            const float dot = 0.18f * ring;
            // The dot's diameter is 18 % of the ring radius; it sits in the gap, its lowest point
            // one diameter above the ring's bottom.
            valuePath.addEllipse (cx - dot * 0.5f, (float) ((double) ring + cy - 2.0 * dot), dot, dot);
            // Rotating by angle minus π turns the bottom gap to the value's angle; a value whose
            // angle is π leaves the ring as built.
            valuePath.applyTransform (juce::AffineTransform::rotation (angle - 3.1415927f, cx, cy));
        }

        if (drawsLiveValue())
        {
            const float liveRadius = radius - 0.4f * thickLineWidth();
            const float span = endAngle - startAngle;
            // The arc spans from span × min(0, offset) to span × max(0, offset) around zero and is
            // then rotated to the value's angle, so it runs from the set value toward the live one
            // on either side. With a 270-degree span, position 0.5 and live value 0.6, it covers 0
            // to 27 degrees past the current angle.
            const float offset = liveValue - position;
            if (liveRadius > 0.0f)
            {
                livePath.addArc (cx - liveRadius, cy - liveRadius, 2.0f * liveRadius, 2.0f * liveRadius,
                                 span * juce::jmin (0.0f, offset), span * juce::jmax (0.0f, offset), true);
                livePath.applyTransform (juce::AffineTransform::rotation (angle, cx, cy));
            }
        }
    }

    // The live arc is stroked first so the value ring draws over it.
    if (drawsLiveValue())
    {
        g.setColour (liveColour (accentColour));
        g.strokePath (livePath, miteredStroke (0.8f * thickLineWidth()));
    }

    g.setColour (Palette::dimmedIf (accentColour, dimmed));
    g.strokePath (valuePath, miteredStroke (lineWidth()));

    g.setColour (textColour (dimmed));
    auto font = scaledFont();
    // The text is capped at 40 % of the knob height.
    font.setHeight (juce::jmin (font.getHeight(), 0.4f * (float) height));
    g.setFont (font);

    // The icon replaces the value text and is stroked in the text colour set just above.
    if (showIcon)
    {
        drawKnobIcon (g, x, y, width, height, slider);
        return;
    }
    const double textHeight = font.getHeight();
    // The box is the middle half of the width and one font height tall, centred on the knob's
    // vertical centre.
    g.drawFittedText (displayText (slider), (int) (width * 0.25), (int) (cy - textHeight * 0.5), (int) (width * 0.5),
                      (int) textHeight, juce::Justification::centred, 2, 0.0f);
}

void SliderLookAndFeel::drawKnobIcon (juce::Graphics& g, int x, int y, int width, int height, juce::Slider& slider)
{
    const auto w = (float) width, h = (float) height;
    // Icons depend on the value, so refreshCache emptying iconPath on a value change makes them
    // follow it.
    const auto v = (float) slider.getValue();

    if (iconPath.isEmpty())
    {
        // An unrecognised kind leaves the path empty, so nothing is stroked.
        if (iconKind == "doublefilter")
        {
            // A pass band between two edges: the left edge moves in over the upper half of the range,
            // the right edge over the lower half (range 0 to 1).
            const float base = 0.64f * h, top = 0.36f * h, e = 0.04f * w;
            const float l0 = 0.36f * w, r0 = 0.64f * w, span = r0 - l0;
            // At 0.5 both edges rest at 0.36w and 0.64w; at 0.75 the left edge moves right by 0.25
            // × 0.28w × 1.3, about 0.09w, while the right one stays put.
            const float left = juce::jmax (v - 0.5f, 0.0f) * span * 1.3f + l0;
            const float right = r0 - (0.5f - juce::jmin (v, 0.5f)) * span * 1.3f;
            iconPath.startNewSubPath (left - e, base);
            iconPath.quadraticTo (left, top, left + e, top);
            iconPath.lineTo (right - e, top);
            iconPath.quadraticTo (right, top, right + e, base);
        }
        else if (iconKind == "shape")
        {
            // A raised-cosine bump whose top splits apart as the value grows (range 0 to 100).
            const float k = 20.0f / (((float) (v / 100.0f) * 5.0f + 1.0f) * 2.0f);
            // k runs from 10 at value 0 to about 1.67 at 100, so t = (1 − k / 10) / 2 runs from 0
            // to about 0.42.
            const float t = (1.0f - 2.0f * k / 20.0f) * 0.5f;
            const auto base = (float) (y + 0.6 * h);
            const auto centre = (float) (x + width / 2);
            for (int j = -20; j <= 20; ++j)
            {
                const float q = (float) j / 40.0f;
                const float b = 2.0f * q * k / 20.0f;
                // Points left of the centre are pushed left by t and the rest right by t, opening
                // a flat top of width 2t; q spans -0.5..0.5, one period of the cosine, whose bump
                // rises at most a quarter of the height.
                const float spread = j < 0 ? b - t : b + t;
                const juce::Point<float> point (w * spread * 0.5f * 2.0f / 3.0f + centre,
                                                (float) (base - (std::cos (juce::MathConstants<double>::twoPi * q) + 1.0) * 0.5 * h * 0.5 * 0.5));
                if (j == -20)
                    iconPath.startNewSubPath (point);
                else
                    iconPath.lineTo (point);
            }
        }
        else if (iconKind == "warmth")
        {
            // A tanh saturation curve, steeper as the value grows (range 0 to 100).
            const float gain = juce::jmax ((float) (v / 100.0f) * 0.5f * 10.0f + 0.01f, 0.01f);
            const auto cx = (float) (x + width / 2), cy = (float) (y + height / 2);
            for (int j = -20; j <= 20; ++j)
            {
                const float q = (float) j / 20.0f;
                // Dividing by tanh(gain) makes both ends reach exactly ±0.15h at every gain; gain
                // runs from 0.01, almost a straight line, at value 0 to 5.01 at 100, and the jmax
                // keeps the divisor from reaching zero.
                const juce::Point<float> point (w * q * 0.15f + cx, cy - std::tanh (q * gain) / std::tanh (gain) * h * 0.15f);
                if (j == -20)
                    iconPath.startNewSubPath (point);
                else
                    iconPath.lineTo (point);
            }
        }
        else if (juce::String (iconKind).startsWith ("waveform"))
        {
            juce::StringArray tokens;
            // Splits on '|' with double quotes as quote characters; token 0 is the kind's own
            // word, and a bare "waveform" keeps the default list 1..4, sin through sqr.
            tokens.addTokens (juce::String (iconKind), "|", "\"");
            std::vector<int> codes { 1, 2, 3, 4 };
            bool duty = false;
            if (tokens.size() >= 2)
            {
                codes.clear();
                static const char* const names[] = { "cos", "sin", "tri", "saw", "sqr" };
                for (int i = 1; i < tokens.size(); ++i)
                {
                    if (tokens[i] == "duty")
                        duty = true;
                    // Names other than the five shapes and "duty" are ignored.
                    for (int code = 0; code < 5; ++code)
                        if (tokens[i] == names[code])
                            codes.push_back (code);
                }
            }
            buildWaveformIcon (w, h, slider, codes, duty);
        }
    }

    // Twice the line width, in the colour the caller set.
    g.strokePath (iconPath, miteredStroke (2.0f * lineWidth()));
}

void SliderLookAndFeel::buildWaveformIcon (float w, float h, juce::Slider& slider, const std::vector<int>& codes, bool duty)
{
    // A path that is already built is kept, so the shape list is only read after a cache reset.
    if (! iconPath.isEmpty())
        return;

    const auto v = (float) slider.getValue();
    const auto n = (int) codes.size();
    float threshold = 0.5f, morph = v;
    if (duty)
    {
        // With four shapes o is 0.8: values 0..0.8 morph through the shapes at morph = v / 0.8,
        // and 0.8..1 lowers the square's threshold from 0.5 to 0.15.
        const float o = (float) n / (float) (n + 1);
        threshold = 0.5f - (juce::jmax (juce::jmin (v, 1.0f), o) - o) / (1.0f - o) * 0.7f * 0.5f;
        morph = o > 0.0f ? juce::jmax (juce::jmin (v / o, 1.0f), 0.0f) : 0.0f;
    }

    // Each listed shape weighs 1 at its own point of the travel and fades to its neighbours'.
    // A list of one shape shows that shape throughout.
    double weight[5] = {};
    if (n == 1)
        weight[codes[0]] = 1.0;
    else if (n > 1)
    {
        // Each weight is a triangle two steps wide centred on its shape's point. With three shapes
        // and morph 0.25, the first two weigh 0.5 each and the third 0.
        const int t = n - 1;
        const double step = 1.0 / t;
        for (int u = 0; u < n; ++u)
        {
            const double z = morph - u * step;
            weight[codes[(size_t) u]] = std::max (0.0, std::min (1.0 - std::min (z * t, 1.0), std::min ((z + step) * t, 1.0)));
        }
    }

    // Negative because y grows downward: a shape value of +1 lands at 0.34h and -1 at 0.66h.
    const float amplitude = 0.34f * h - 0.66f * h, middle = 0.5f * h;
    for (int i = 0; i <= 40; ++i)
    {
        const float s = (float) i / 40.0f;
        // Forty-one points from 0.34w to 0.66w.
        const float X = (float) i * (0.66f * w - 0.34f * w) / 40.0f + 0.34f * w;
        const auto level = [&] (float shape) { return shape * amplitude * 0.5f + middle; };

        // A quarter-phase shift folded at 0.5 makes the triangle start at 0 and peak at s = 0.25,
        // in step with the sine: s = 0 gives 4 × 0.25 − 1 = 0.
        float triPhase = s + 0.25f;
        if (triPhase > 1.0f)
            triPhase -= 1.0f;
        triPhase = juce::jmin (triPhase, 1.0f - triPhase);
        // A half-phase shift starts the saw at 0; it climbs to +1 and jumps to -1 at s = 0.5.
        float sawPhase = s + 0.5f;
        if (sawPhase > 1.0f)
            sawPhase -= 1.0f;

        const float shapes[5] = {
            level (std::cos (juce::MathConstants<float>::twoPi * s)),
            level (std::sin (juce::MathConstants<float>::twoPi * s)),
            level (4.0f * triPhase - 1.0f),
            level (2.0f * sawPhase - 1.0f),
            (i == 0 || i == 40) ? middle : level (s > threshold ? -1.0f : 1.0f),
        };
        // Y blends the five shape heights by their weights.
        double Y = 0.0;
        for (int code = 0; code < 5; ++code)
            Y += shapes[code] * weight[code];

        if (i == 0)
            iconPath.startNewSubPath (X, (float) Y);
        else
            iconPath.lineTo (X, (float) Y);
    }
}
