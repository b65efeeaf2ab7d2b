#pragma once

// Guide lines across a whole view: verticals at the given x, then horizontals at the given y.

#include <juce_graphics/juce_graphics.h>

#include <initializer_list>

inline void addGuideLines (juce::Path& path, std::initializer_list<float> xs, std::initializer_list<float> ys, float width, float height)
{
    for (const float x : xs)
    {
        path.startNewSubPath (x, 0.0f);
        path.lineTo (x, height);
    }
    for (const float y : ys)
    {
        path.startNewSubPath (0.0f, y);
        path.lineTo (width, y);
    }
}
