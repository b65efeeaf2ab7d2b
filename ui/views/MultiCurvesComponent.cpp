/*
 * Animates the curves. update adds the time since the last frame to `elapsed` unless the drift is
 * paused, and makeCurve turns that time into a sideways phase drift. paint strokes every curve of
 * every layer, drawing layer 0 last so it lies in front. resized caches the centre line and the
 * per-point steps makeCurve relies on.
 */
#include "ui/views/MultiCurvesComponent.h"

#include "ui/graphics/EditorMetrics.h"
#include "ui/graphics/Palette.h"

#include <cmath>

MultiCurvesComponent::MultiCurvesComponent()
{
    for (auto colour : { Palette::accent, Palette::green, Palette::orange, Palette::coral })
        curveColours.emplace_back (colour, colour.darker (0.4f));
    setOpaque (false);
    setFramesPerSecond (60);
}

void MultiCurvesComponent::resized()
{
    centreY = (float) (getHeight() / 2);
    xStep = (float) getWidth() / pointCount;
    // A span of 4 pi across all points puts two full sine periods across the width.
    phaseStep = 4.0f * pi / pointCount;
}

void MultiCurvesComponent::update()
{
    if (! paused)
        elapsed += (float) getMillisecondsSinceLastUpdate();
}

void MultiCurvesComponent::mouseDown (const juce::MouseEvent&)
{
    paused = ! paused;
}

juce::Path MultiCurvesComponent::makeCurve (int layer, int curve) const
{
    const float amplitude = layer == 1 || allFullAmplitude ? fullAmplitude : reducedAmplitude;
    // The drift is measured in points. With speed 5 it is about 0.03 points per ms, roughly 30 of
    // the 70 points per second.
    const float drift = std::sqrt (speed) / 30.0f * elapsed * 0.4f;
    // Each layer and each curve within it is shifted in phase so that the curves do not overlap.
    const float offset = 2.0f * pi * (-layerSpread * (float) layer * 0.5f - curveSpread * (float) curve * 0.5f / (float) curveCount);

    juce::Path path;
    path.startNewSubPath (0.0f, centreY);
    // The loop includes k == pointCount, so the curve reaches the right edge: 71 points by
    // default.
    for (int k = 0; (float) k <= pointCount; ++k)
    {
        const float phase = offset + ((float) k - drift) * phaseStep;
        path.lineTo ((float) k * xStep, std::sin (phase) * centreY * amplitude + centreY);
    }
    path.lineTo ((float) getWidth(), centreY);
    return path;
}

void MultiCurvesComponent::paint (juce::Graphics& g)
{
    // A faint tint at alpha 0x0D whose brightness depends on `level`; a level of 1 brightens it by
    // 2.9.
    g.fillAll (Palette::accent.darker (0.4f).brighter ((30.0f - level) / 10.0f).withAlpha ((juce::uint8) 0x0D));

    const juce::PathStrokeType stroke ((strokeFactor + 1.0f) * lineWidth(), juce::PathStrokeType::mitered, juce::PathStrokeType::butt);
    for (int layer = layerCount - 1; layer >= 0; --layer)
        for (int curve = curveCount - 1; curve >= 0; --curve)
        {
            // The colour pairs repeat if there are more curves than pairs.
            const auto& pair = curveColours[(size_t) curve % curveColours.size()];
            g.setColour (layer == 0 ? pair.first : pair.second);
            g.strokePath (makeCurve (layer, curve), stroke);
        }

    g.setColour (juce::Colours::white);
    g.drawRect (getLocalBounds(), (int) lineWidth());
}
