/*
 * Draws and edits the double compressor's transfer curve. refresh() copies the thresholds, slopes,
 * knee, low switch and live level into the shown members and repaints when any changed. paint()
 * builds the curve with makeCurve() from those shown values, shades the level under it and draws
 * the axes. A press records the thresholds' start proportions and opens a transaction and a host
 * gesture; drags move the thresholds through DecibelAxes::dragThresholds, and release ends the
 * gesture.
 */
#include "ui/views/DoubleCompressorWindow.h"

#include "ui/graphics/EditorMetrics.h"
#include "ui/views/ParameterEdits.h"

#include <cmath>

bool DoubleCompressorWindow::refresh()
{
    // A `dirty` flag set from outside counts as a change and is cleared here, so it forces a
    // repaint on this call.
    bool changed = std::exchange (dirty, false);
    const auto copy = [&changed] (auto& shown, auto value) {
        if (shown != value)
        {
            shown = value;
            changed = true;
        }
    };

    if (highParameter != nullptr)
        copy (highThreshold, highParameter->get());
    copy (highSlope, highSlopeInput);
    if (lowParameter != nullptr)
        copy (lowThreshold, lowParameter->get());
    copy (lowEnabled, lowEnabledInput);
    // Without the low threshold the curve below the high knee is the unity line: its shown slope
    // stays 1, and comparing it with the input would repaint on every tick.
    copy (lowSlope, lowEnabled ? lowSlopeInput : 1.0f);
    if (levelValue != nullptr)
        copy (level, levelValue->load (std::memory_order_relaxed));
    copy (knee, kneeInput);

    if (changed)
        repaint();
    return changed;
}

juce::Path DoubleCompressorWindow::makeCurve (float W, float H)
{
    // Coordinates are proportions of a 60 dB axis. e and b are where the high and low thresholds
    // sit, and k is half the knee width: a 4 dB knee gives 4 / 60, about 0.067.
    const float e = (highThreshold + 60.0f) / 60.0f, k = knee / 60.0f, s1 = highSlope;
    float b = 0.0f;
    // With the low threshold off, b is 0 and the slope is 1, so the lower part is the unity line
    // from the corner.
    if (lowEnabled)
        b = (lowThreshold + 60.0f) / 60.0f;
    else
        lowSlope = 1.0f;
    const float s2 = lowSlope;

    // The two knees meet at most halfway between them.
    const float xm = (W * (e - k) + W * (k + b)) / 2.0f, ym = (H * (1.0f - e + k) + H * (1.0f - b - k)) / 2.0f;
    // Example: thresholds at 0.5 and 0.45 with k of 0.067. The lower knee would end at 0.517 and
    // the upper one start at 0.433, so both are cut to their midpoint at 0.475 of the width.
    const float x1 = std::min (W * (k + b), xm), y1 = std::max (H * (1.0f - b - k), ym);
    const float x2 = std::max (W * (e - k), xm), y2 = std::min (H * (1.0f - e + k), ym);

    juce::Path curve;
    // Below the low threshold the curve has slope s2 through (b, b), so at the left edge its
    // output is b * (1 - s2). With b of 0.5 and a slope of 2 that is -0.5, below the view.
    curve.startNewSubPath (0.0f, H * (1.0f - b * (1.0f - s2)));
    curve.lineTo (W * (b - k), H * (1.0f - b + k * s2));
    curve.quadraticTo (W * b, H * (1.0f - b), x1, y1);
    curve.lineTo (x2, y2);
    curve.quadraticTo (W * e, H * (1.0f - e), W * (k + e), H * (1.0f - e - k * s1));
    // Above the upper knee the curve has slope s1 through (e, e), so at the right edge the output
    // is e + (1 - e) * s1.
    curve.lineTo (W, H * (1.0f - e) * (1.0f - s1));
    return curve;
}

void DoubleCompressorWindow::paint (juce::Graphics& g)
{
    const float W = (float) getWidth(), H = (float) getHeight();
    const auto white = Palette::dimmedIf (juce::Colours::white, dimmed);

    DecibelAxes::drawDiagonal (g, W, H, white);

    auto curve = makeCurve (W, H);
    g.setColour (dimmed ? accentColour.withAlpha ((juce::uint8) 0x80) : accentColour);
    g.strokePath (curve, juce::PathStrokeType (lineWidth()));

    // Closing the curve along the bottom gives the area under it, which becomes the clip for the
    // level shading.
    curve.lineTo (W, H);
    curve.lineTo (0.0f, H);
    curve.closeSubPath();
    DecibelAxes::drawFrame (g, W, H, white, halfLineWidth());

    juce::Graphics::ScopedSaveState saved (g);
    g.reduceClipRegion (curve);
    // The level becomes a proportion of the axis: at -30 dB the shading covers the left half, and
    // below about -59.4 dB it is not drawn.
    const float v = juce::jlimit (0.0f, 1.0f, 1.0f - (level + 60.0f) / 60.0f);
    if (levelShown != nullptr && *levelShown && 1.0f - v > 0.01f)
    {
        g.setColour (accentColour.withAlpha ((juce::uint8) 0x33));
        g.fillRect (juce::Rectangle<float> (0.0f, 0.0f, W * (1.0f - v), H));
    }
    // Drawn again inside the clip so the frame stays visible over the shading.
    DecibelAxes::drawFrame (g, W, H, white, halfLineWidth());
}

void DoubleCompressorWindow::mouseDown (const juce::MouseEvent& e)
{
    if (e.mods.isRightButtonDown())
        return;

    ParameterEdits::beginTransaction (state);
    // Heights are proportions from the bottom, matching the direction of the threshold axis.
    pressHeight = 1.0f - (float) e.y / (float) getHeight();
    drags.clear();
    // The high threshold is recorded first, so each drag moves it before the low one.
    for (auto* parameter : { highParameter, lowParameter })
        if (parameter != nullptr)
            drags.push_back ({ parameter, DecibelAxes::toProportion (parameter->get(), range) });

    gesture.begin ({ highParameter, lowParameter });
}

void DoubleCompressorWindow::mouseDrag (const juce::MouseEvent& e)
{
    if (e.mods.isRightButtonDown())
        return;
    DecibelAxes::dragThresholds (state, drags, pressHeight, 1.0f - (float) e.y / (float) getHeight(), range, highParameter, lowParameter);
}

void DoubleCompressorWindow::mouseUp (const juce::MouseEvent&)
{
    gesture.end();
    drags.clear();
}
