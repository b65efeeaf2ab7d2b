/*
 * Draws each bar as a faint track with the live value's rectangle over it. levelProportion maps a
 * value to a share, and levelRectangle turns that share into pixels inside barBounds.
 */
#include "ui/views/PeakMeterView.h"

#include "ui/graphics/EditorMetrics.h"
#include "ui/views/ViewColours.h"

#include <cmath>

void PeakMeterView::paint (juce::Graphics& g)
{
    const int count = twoBars ? 2 : 1;
    for (int i = 0; i < count; ++i)
        drawBar (g, i, count);
}

juce::Rectangle<float> PeakMeterView::barBounds (int index, int count, int W, int H) const
{
    // A narrow vertical meter uses 60% of the width, centred: W = 50 gives w = 30 and offset 10.
    const int w = narrow && ! horizontal ? (int) ((float) W * 0.6f) : W;
    const int offset = (W - w) / 2;
    const float gap = 2.0f * lineWidth();
    const float barWidth = ((float) w - (float) (count - 1) * gap) / (float) count;
    return { (barWidth + gap) * (float) index + (float) offset, 0.0f, barWidth, (float) H };
}

float PeakMeterView::levelProportion (float u) const noexcept
{
    // A value never written shows as silence.
    if (std::isnan (u))
        u = 0.0f;
    // u = 100 gives (1 − 1) × 1.5 = 0, and u = 46.67 gives (1 − 0.333) × 1.5 = 1; anything lower
    // clamps to 1.
    if (dBScale)
        return (float) juce::jlimit (0.0, 1.0, (1.0 - ((double) u - 20.0) / 80.0) * 1.5);
    return juce::jlimit (bipolar ? -1.0f : 0.0f, 1.0f, u);
}

juce::Rectangle<float> PeakMeterView::levelRectangle (float value, int index, int count, int W, int H) const
{
    const auto bar = barBounds (index, count, W, H);
    float v = levelProportion (value);

    if (horizontal)
        return { bar.getX(), 0.0f, std::max (0.0f, v * bar.getWidth()), (float) H };

    float length = (float) H, base = 0.0f;
    if (bipolar)
    {
        length = (float) H / 2.0f;
        // The sign flips because y grows downwards: 0.5 becomes a rectangle from H/4 up to the
        // centre, and −0.5 one from the centre down to 3H/4.
        v = -v;
        base = (float) H / 2.0f;
    }
    else if (inverted)
    {
        // Shifted to −1..0 so that the negative branch measures up from the bottom edge: 0.25
        // becomes −0.75 and fills the lowest 75% of the bar.
        v -= 1.0f;
        base = (float) H;
    }

    if (v < 0.0f)
        return { bar.getX(), base + length * v, bar.getWidth(), -length * v };
    return { bar.getX(), base, bar.getWidth(), length * v };
}

void PeakMeterView::drawBar (juce::Graphics& g, int index, int count)
{
    const int W = getWidth(), H = getHeight();

    if (pulsing)
        g.setColour (ViewColours::withAlphaProportion (juce::Colours::white, (std::cos ((float) pulseCounter * 0.016f) + 1.0f) * 0.2f + 0.2f));
    else
        g.setColour (accentColour.withAlpha ((juce::uint8) 0x26));
    g.fillRect (barBounds (index, count, W, H));

    if (values == nullptr)
        return;

    // values must point to at least count atomics; index 1 is read only when twoBars is set.
    const auto level = levelRectangle (values[index].load (std::memory_order_relaxed), index, count, W, H);
    if (level.isEmpty())
        return;
    g.setColour (Palette::dimmedIf (accentColour, dimmed));
    g.fillRect (level);
}
