/*
 * Implements one band of the multiband compressor display. It shows a dB axis with fills above the
 * high threshold and below the low one, optional ratio lines beyond each threshold, and a level
 * bar with a marker. The pointer's height decides which thresholds a hover highlights and a press
 * drags: at or near the high line picks it, at or near the low line picks that, and anything in
 * between picks both. The display flags are read through the pointers given to the constructor on
 * every paint, and a null pointer takes a fixed default.
 */
#include "ui/views/MultibandCompressorBandView.h"

#include "ui/graphics/EditorMetrics.h"
#include "ui/views/ParameterEdits.h"

#include <cmath>

namespace
{
bool flag (const bool* value, bool otherwise) noexcept
{
    // A null pointer means the flag was not supplied, so the caller's default applies.
    return value != nullptr ? *value : otherwise;
}
} // namespace

MultibandCompressorBandView::MultibandCompressorBandView (const bool* bypassedFlag, const bool* fadedFlag, const bool* thresholdsShownFlag,
                                                          const bool* sidesShownFlags, const bool* ratioLinesShownFlag)
    : highFillColour (accentColour.darker (0.4f)),
      lowFillColour (accentColour.brighter (0.4f)),
      bypassed (bypassedFlag),
      thresholdsShown (thresholdsShownFlag),
      sidesShown (sidesShownFlags),
      faded (fadedFlag),
      ratioLinesShown (ratioLinesShownFlag)
{
}

MultibandCompressorBandView::Region MultibandCompressorBandView::regionAt (float y) const
{
    // The height is read as -60 dB at the bottom and 0 dB at the top; for example, a quarter of
    // the way down is -15 dB.
    const float d = juce::jlimit (-60.0f, 0.0f, (1.0f - y / (float) getHeight()) * 60.0f - 60.0f);
    const float high = highParameter != nullptr ? highParameter->get() : 0.0f;
    // A missing threshold takes the end of the axis on its side.
    const float low = lowParameter != nullptr ? lowParameter->get() : -60.0f;
    // High is tested first, so when the thresholds are close it wins. With high at -20 and low at
    // -24, a point at -22 selects high.
    if (d > high || std::abs (d - high) <= 3.0f)
        return Region::high;
    if (d < low || std::abs (d - low) <= 3.0f)
        return Region::low;
    return Region::between;
}

void MultibandCompressorBandView::drawSide (juce::Graphics& g, bool high, float W, float H)
{
    auto* threshold = high ? highParameter : lowParameter;
    if (threshold == nullptr)
        return;

    const bool isFaded = flag (faded, false);
    // This line's y is both the boundary of the fill and the threshold line itself.
    const float y = (1.0f - DecibelAxes::toProportion (threshold->get(), range)) * H;

    g.setColour ((high ? highFillColour : lowFillColour).withAlpha (isFaded ? fadedFillAlpha : fillAlpha));
    g.fillRect (high ? juce::Rectangle<float> (0.0f, 0.0f, W, y) : juce::Rectangle<float> (0.0f, y, W, H - y));

    // Hover doubles the line width, but not while the view is dimmed.
    const bool hovered = (high ? hoverHigh : hoverLow) && ! dimmed;
    g.setColour (dimmed ? juce::Colours::white.withAlpha ((juce::uint8) 0x80) : juce::Colours::white);
    g.drawLine (0.0f, y, W, y, lineWidth() * (hovered ? 2.0f : 1.0f));

    auto* ratioParameter = high ? highRatioParameter : lowRatioParameter;
    if (! flag (ratioLinesShown, false) || ratioParameter == nullptr)
        return;

    // A ratio of 0 (or below) would put the lines infinitely far away: there are none to draw.
    const float r = ratioParameter->get();
    // The negated test also rejects NaN.
    if (! (r > 0.0f) || ! std::isfinite (r))
        return;

    // The gap is the distance to the view's edge divided by the ratio. A high line at y 120 with
    // ratio 4 gives lines at 90, 60, 30 and 0, each fainter as 1/t, and never more than eight of
    // them.
    const float gap = (high ? y : H - y) / r;
    for (int t = 1; t <= 8 && (float) t < ratioLineCount + 1.0f; ++t)
    {
        const float lineY = high ? y - gap * (float) t : y + gap * (float) t;
        g.setColour (juce::Colour (0xffeee2df).withAlpha ((isFaded ? 0.4f : 0.8f) / (float) t));
        g.drawLine (0.0f, lineY, W, lineY, 0.5f * halfLineWidth());
    }
}

void MultibandCompressorBandView::paint (juce::Graphics& g)
{
    const float W = (float) getWidth(), H = (float) getHeight();

    if (flag (thresholdsShown, true))
    {
        // With no side flags both sides are drawn; otherwise index 0 controls high and index 1
        // controls low.
        if (sidesShown == nullptr || sidesShown[0])
            drawSide (g, true, W, H);
        if (sidesShown == nullptr || sidesShown[1])
            drawSide (g, false, W, H);
    }

    // The level bar and its marker are hidden while dimmed.
    if (! dimmed)
    {
        const bool isBypassed = flag (bypassed, false);
        const float barWidth = 8.0f * lineWidth();
        const float barTop = H - DecibelAxes::toProportion (barLevel, range) * H;
        g.setColour (isBypassed ? bypassedBarColour : barColour);
        g.fillRect (juce::Rectangle<float> ((W - barWidth) / 2.0f, barTop, barWidth, H - barTop));

        const float markerTop = H - DecibelAxes::toProportion (markerLevel, range) * H;
        g.setColour (isBypassed ? juce::Colour (0x80ffa600) : juce::Colour (0xffffa600));
        g.fillRect (juce::Rectangle<float> ((W - barWidth) / 2.0f, markerTop, barWidth, 2.0f * lineWidth()));
    }

    DecibelAxes::drawFrame (g, W, H, juce::Colours::white, 0.5f * lineWidth());
}

void MultibandCompressorBandView::mouseMove (const juce::MouseEvent& e)
{
    const auto region = regionAt ((float) e.y);
    // Between the thresholds both lines count as hovered; a repaint happens only when the pair
    // changes.
    const bool high = region != Region::low, low = region != Region::high;
    if (high != hoverHigh || low != hoverLow)
    {
        hoverHigh = high;
        hoverLow = low;
        repaint();
    }
}

void MultibandCompressorBandView::mouseExit (const juce::MouseEvent&)
{
    // Each flag is cleared unconditionally, and a repaint follows if either one was set.
    if (std::exchange (hoverHigh, false))
        repaint();
    if (std::exchange (hoverLow, false))
        repaint();
}

void MultibandCompressorBandView::mouseDown (const juce::MouseEvent& e)
{
    if (e.mods.isRightButtonDown())
        return;

    ParameterEdits::beginTransaction (state);
    // The press height and each dragged threshold's starting proportion let dragThresholds move
    // the thresholds relative to where the drag began.
    pressHeight = 1.0f - (float) e.y / (float) getHeight();

    const auto region = regionAt ((float) e.y);
    drags.clear();
    if (region != Region::low && highParameter != nullptr)
        drags.push_back ({ highParameter, DecibelAxes::toProportion (highParameter->get(), range) });
    if (region != Region::high && lowParameter != nullptr)
        drags.push_back ({ lowParameter, DecibelAxes::toProportion (lowParameter->get(), range) });

    // Only the thresholds chosen for dragging get a host gesture; nulls are skipped, and any
    // gesture still open is ended first.
    gesture.begin ({ region != Region::low ? highParameter : nullptr, region != Region::high ? lowParameter : nullptr });
}

void MultibandCompressorBandView::mouseDrag (const juce::MouseEvent& e)
{
    if (e.mods.isRightButtonDown())
        return;
    DecibelAxes::dragThresholds (state, drags, pressHeight, 1.0f - (float) e.y / (float) getHeight(), range, highParameter, lowParameter);
}

void MultibandCompressorBandView::mouseUp (const juce::MouseEvent&)
{
    // Runs for any button, so a gesture and drag list left from an earlier press are cleared as
    // well.
    gesture.end();
    drags.clear();
}
