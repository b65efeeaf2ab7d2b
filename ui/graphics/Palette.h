#pragma once

// The editor's colours, and the rule a dimmed element follows: it draws each colour with its alpha
// replaced by 0x66, red, green and blue kept.

#include <juce_graphics/juce_graphics.h>

namespace Palette
{
inline const juce::Colour background { 0xff1d1d1d };
inline const juce::Colour text { 0xffeee2df };
inline const juce::Colour accent { 0xff00b8f8 };
inline const juce::Colour green { 0xff54bd61 };
inline const juce::Colour orange { 0xffffa600 };
inline const juce::Colour coral { 0xffff6759 };
inline const juce::Colour yellow { 0xffffcc00 };
inline const juce::Colour purple { 0xff977be4 };

constexpr juce::uint8 dimmedAlpha = 0x66;

// The colour as an element draws it: at dimmedAlpha when dimmed, unchanged otherwise.
inline juce::Colour dimmedIf (juce::Colour colour, bool dimmed)
{
    return dimmed ? colour.withAlpha (dimmedAlpha) : colour;
}
} // namespace Palette
