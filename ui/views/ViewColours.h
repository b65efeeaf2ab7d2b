#pragma once

// Colour arithmetic shared by the views: an alpha given as a proportion becomes a byte the same
// way everywhere, and dimming replaces a colour's alpha byte.

#include <juce_graphics/juce_graphics.h>

#include <cmath>

namespace ViewColours
{
// 0 at or below 0, 255 at or above 1, else rounded to the nearest byte.
inline juce::uint8 alphaByte (float proportion) noexcept
{
    if (! (proportion > 0.0f))
        return 0;
    if (proportion >= 1.0f)
        return 255;
    return (juce::uint8) std::lround (proportion * 255.0f);
}

inline juce::Colour withAlphaProportion (juce::Colour colour, float proportion) noexcept
{
    return colour.withAlpha (alphaByte (proportion));
}

// Each of red, green and blue halved (truncated), at the given alpha byte.
inline juce::Colour halved (juce::Colour colour, juce::uint8 alpha) noexcept
{
    return juce::Colour ((juce::uint8) (colour.getRed() / 2), (juce::uint8) (colour.getGreen() / 2),
                         (juce::uint8) (colour.getBlue() / 2), alpha);
}
} // namespace ViewColours
