/*
 * Projects a fixed set of ground lines through a pinhole model and caches the resulting path until
 * resized() clears it.
 */
#include "ui/views/PlovexaViewBackground.h"

#include "ui/graphics/Palette.h"

#include <cmath>

juce::Point<float> PlovexaViewBackground::perspectiveProject (float X, float Y, float z, float W, float H) noexcept
{
    const float sx = (X / z + 1.0f) * 0.5f * W;
    const float sy = (1.0f - (Y / z + 1.0f) * 0.5f) * H;
    if (! std::isfinite (sx) || ! std::isfinite (sy))
        return { -1.0f, -1.0f };
    return { sx, sy };
}

void PlovexaViewBackground::paint (juce::Graphics& g)
{
    const float W = (float) getWidth(), H = (float) getHeight();
    if (gridPath.isEmpty())
    {
        // The ground lies below the eye. Depth 14 lands at 0.64 of the height, while depth 0.1
        // lands far below the view, so the lines run off the bottom edge.
        constexpr float ground = -4.0f;
        auto line = [&] (float x0, float z0, float x1, float z1) {
            gridPath.startNewSubPath (perspectiveProject (x0, ground, z0, W, H));
            gridPath.lineTo (perspectiveProject (x1, ground, z1, W, H));
        };
        // Seventeen lines three units apart run from depth 0.1 to 14, and seven cross lines at
        // depths 2 to 14 span ±24.
        for (int j = -8; j <= 8; ++j)
            line (3.0f * (float) j, 0.1f, 3.0f * (float) j, 14.0f);
        for (int z = 2; z <= 14; z += 2)
            line (-24.0f, (float) z, 24.0f, (float) z);
    }

    g.setColour (Palette::accent.darker (0.4f));
    g.strokePath (gridPath, juce::PathStrokeType (0.5f, juce::PathStrokeType::mitered, juce::PathStrokeType::butt));
}
