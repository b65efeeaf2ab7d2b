/*
 * Draws each grain in `grains` as a stroke in the background's perspective. Its position comes
 * from lateral offset, height and depth. Its length grows with progress away from the viewer, or
 * towards it when reversed. Its thickness swells as grainShape gives, and its opacity falls with
 * depth. Grains with an out-of-range colour index or a thickness that is not finite and positive
 * are skipped, and a white frame is drawn over all of them.
 */
#include "ui/views/GrainsComponent.h"

#include "ui/graphics/EditorMetrics.h"
#include "ui/graphics/Palette.h"
#include "ui/views/PlovexaViewBackground.h"
#include "ui/views/ViewColours.h"

#include <cmath>

GrainsComponent::GrainsComponent()
    : colours { Palette::coral, Palette::green, Palette::yellow, Palette::accent }
{
    setOpaque (false);
    setFramesPerSecond (30);
}

float GrainsComponent::grainShape (const Grain& grain) noexcept
{
    const float pi = juce::MathConstants<float>::pi;
    // This is the fraction of the grain's life spent swelling in, and again out. With fade 0 it is
    // 0.5, so the cosine spans the whole life; with fade 1 and length 2000 or more it is 1/22.
    const float window = 1.0f / ((grain.fade * std::min (std::sqrt (grain.length / 2000.0f), 1.0f) * 10.0f + 1.0f) * 2.0f);
    if (grain.progress < window)
        return std::cos (grain.progress * pi / window + pi);
    if (grain.progress > 1.0f - window)
        return std::cos ((1.0f - grain.progress) * pi / window + pi);
    return 1.0f;
}

void GrainsComponent::drawGrain (juce::Graphics& g, const Grain& grain)
{
    if (grain.colourIndex < 0 || (size_t) grain.colourIndex >= colours.size())
        return;

    const float W = (float) getWidth(), H = (float) getHeight();
    const float nearDepth = grain.depth / 10000.0f + 0.1f;
    const float extent = grain.length / 10000.0f * grain.progress;
    // Reversed grains grow towards the viewer instead of away from it.
    const float farDepth = grain.reversed ? nearDepth - extent : nearDepth + extent;
    const float X = grain.lateral * 0.1f;
    const float Y = (grain.height - 0.5f) * 0.2f + 0.01f;

    juce::Path stroke;
    stroke.startNewSubPath (PlovexaViewBackground::perspectiveProject (X, Y, nearDepth, W, H));
    stroke.lineTo (PlovexaViewBackground::perspectiveProject (X, Y, farDepth, W, H));

    // The swell of -1..1 becomes a factor of 0..2, so the stroke is thinnest at both ends of the
    // grain's life.
    const float thickness = lineWidth() * (grainShape (grain) + 1.0f) * grain.thickness * 3.0f;
    if (! (thickness > 0.0f) || ! std::isfinite (thickness))
        return;

    // Opacity is 1 at depth 0 (near depth 0.1) and reaches 0 at a depth of 100000.
    g.setColour (colours[(size_t) grain.colourIndex].withAlpha (ViewColours::alphaByte (juce::jlimit (0.0f, 1.0f, 1.0f - (nearDepth - 0.1f) / 10.0f))));
    g.strokePath (stroke, juce::PathStrokeType (thickness, juce::PathStrokeType::curved, juce::PathStrokeType::rounded));
}

void GrainsComponent::paint (juce::Graphics& g)
{
    for (const auto& grain : grains)
        drawGrain (g, grain);

    g.setColour (juce::Colours::white);
    g.drawRect (getLocalBounds(), (int) lineWidth());
}
