#pragma once

// Where a control block puts the view it shows: inside its paddings and, for most blocks, below
// the title strip. Each coordinate is computed in floating point and truncated on its own, so
// blocks of one size line their views up to the same pixel.

#include "ui/controls/UIContainer.h"

namespace ContentArea
{
// The padded area below the title strip.
inline juce::Rectangle<int> belowTitle (const UIContainer& c)
{
    const float left = c.paddingLeft(), right = c.paddingRight(), top = c.paddingTop(), bottom = c.paddingBottom();
    const float title = c.currentTitleHeight;
    return { (int) left, (int) (title + top), (int) ((float) c.getWidth() - left - right),
             (int) ((float) c.getHeight() - title - top - bottom) };
}

// The padded area over the whole block, the title strip included: for views that draw their own
// heading, or none.
inline juce::Rectangle<int> overTitle (const UIContainer& c)
{
    const float left = c.paddingLeft(), right = c.paddingRight(), top = c.paddingTop(), bottom = c.paddingBottom();
    return { (int) left, (int) top, (int) ((float) c.getWidth() - left - right), (int) ((float) c.getHeight() - top - bottom) };
}
} // namespace ContentArea
