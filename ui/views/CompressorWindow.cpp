/*
 * Shows and edits a compressor's transfer curve. setLiveValues points at five atomics, refresh
 * polls them on the message thread and repaints on change, and paint draws the axes, the curve
 * from makeCurve and the level shading clipped to the area under the curve. A press opens a
 * transaction and a host gesture and records both parameters' normalised values; each drag sets
 * both from those values plus the drag offset, and the release ends the gesture.
 */
#include "ui/views/CompressorWindow.h"

#include "ui/graphics/EditorMetrics.h"
#include "ui/views/DecibelAxes.h"
#include "ui/views/ParameterEdits.h"

#include <cmath>

void CompressorWindow::setLiveValues (const std::atomic<float>* firstOfFive) noexcept
{
    // The five atomics are consecutive from firstOfFive; null clears all five, so refresh skips
    // them.
    for (std::size_t i = 0; i < liveValues.size(); ++i)
        liveValues[i] = firstOfFive != nullptr ? firstOfFive + i : nullptr;
}

bool CompressorWindow::refresh()
{
    bool changed = false;
    // The order must match the live values: threshold, slope, knee, level, makeup.
    float* shown[] = { &threshold, &slope, &knee, &level, &makeup };
    for (std::size_t i = 0; i < liveValues.size(); ++i)
    {
        if (liveValues[i] == nullptr)
            continue;
        const float value = liveValues[i]->load (std::memory_order_relaxed);
        if (value != *shown[i])
        {
            *shown[i] = value;
            changed = true;
        }
    }
    if (changed)
        repaint();
    return changed;
}

juce::Path CompressorWindow::makeCurve (float W, float H) const
{
    // Threshold and knee map from dB to fractions of the 60 dB axes, makeup to a height offset.
    // With threshold -30 and knee 6, e is 0.5 and k 0.1, so the knee's curve spans 0.4W to 0.6W.
    const float e = (threshold + 60.0f) / 60.0f, k = knee / 60.0f, s = slope, m = H * makeup / 60.0f, t = 1.0f - e;

    juce::Path curve;
    curve.startNewSubPath (0.0f, H - m);
    curve.lineTo (W * (e - k), H * (1.0f - e + k) - m);
    curve.quadraticTo (W * e, H * t - m, W * (e + k), H * (t - k * s) - m);
    curve.lineTo (W, H * t * (1.0f - s) - m);
    return curve;
}

void CompressorWindow::paint (juce::Graphics& g)
{
    const float W = (float) getWidth(), H = (float) getHeight();
    const auto white = Palette::dimmedIf (juce::Colours::white, dimmed);

    DecibelAxes::drawDiagonal (g, W, H, white);

    // A live value the engine has not written yet may be anything: draw no curve rather than
    // hand the path a coordinate that is not finite.
    const bool drawable = std::isfinite (threshold) && std::isfinite (slope) && std::isfinite (knee) && std::isfinite (makeup);
    // An empty path strokes nothing.
    auto curve = drawable ? makeCurve (W, H) : juce::Path();

    g.setColour (dimmed ? accentColour.withAlpha ((juce::uint8) 0x80) : accentColour);
    g.strokePath (curve, juce::PathStrokeType (lineWidth()));

    // Closing along the bottom edge turns the curve into the region under it, used as a clip; with
    // no curve only the bottom line remains, which clips away all shading.
    if (curve.isEmpty())
        curve.startNewSubPath (0.0f, H);
    curve.lineTo (W, H);
    curve.lineTo (0.0f, H);
    curve.closeSubPath();
    DecibelAxes::drawFrame (g, W, H, white, 0.5f * lineWidth());

    juce::Graphics::ScopedSaveState saved (g);
    g.reduceClipRegion (curve);
    // level is stored as dB + 100: 100 gives v = 0 and full-width shading, 60 gives 0.75 and
    // shades the left quarter, and from about 46.7 down v is 1 and no shading is drawn.
    const float v = juce::jlimit (0.0f, 1.0f, (1.0f - (level - 20.0f) / 80.0f) * 1.5f);
    if (1.0f - v > 0.01f)
    {
        g.setColour (accentColour.withAlpha ((juce::uint8) 0x33));
        g.fillRect (juce::Rectangle<float> (0.0f, 0.0f, W * (1.0f - v), H));
    }
    DecibelAxes::drawFrame (g, W, H, white, 0.5f * lineWidth());
}

void CompressorWindow::mouseDown (const juce::MouseEvent& e)
{
    if (e.mods.isRightButtonDown())
        return;

    ParameterEdits::beginTransaction (state);
    pressPosition = e.position;
    // A missing parameter counts as 0 for the first and 1 for the second.
    firstAtPress = firstParameter != nullptr ? firstParameter->convertTo0to1 (firstParameter->get()) : 0.0f;
    secondAtPress = secondParameter != nullptr ? secondParameter->convertTo0to1 (secondParameter->get()) : 1.0f;

    gesture.begin ({ firstParameter, secondParameter });
}

void CompressorWindow::mouseDrag (const juce::MouseEvent& e)
{
    if (e.mods.isRightButtonDown())
        return;

    const float W = (float) getWidth(), H = (float) getHeight();
    const float D = std::sqrt (W * W + H * H);
    const float dx = e.position.x - pressPosition.x, dy = e.position.y - pressPosition.y;

    const auto set = [this] (juce::AudioParameterFloat* parameter, float normalised) {
        if (parameter != nullptr)
            ParameterEdits::assignPlainValue (state, parameter, parameter->convertFrom0to1 (juce::jlimit (0.0f, 1.0f, normalised)));
    };
    // 0.7071 is 1 / √2, projecting the drag onto the two diagonals; the second is scaled by D / 2
    // and so moves twice as fast. On a 300 by 400 window (D = 500), 50 right and 50 up adds about
    // 0.14 to the first and nothing to the second.
    set (firstParameter, 0.7071f * (dx - dy) / D + firstAtPress);
    set (secondParameter, 0.7071f * (dx + dy) / (D / 2.0f) + secondAtPress);
}

void CompressorWindow::mouseUp (const juce::MouseEvent&)
{
    // Closes the host gesture opened in mouseDown.
    gesture.end();
}
