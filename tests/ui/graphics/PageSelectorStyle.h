#pragma once

// The page selector's toggles, as the editor sets them up: light when on, a dark-to-accent
// gradient without outline when off, text sized by the button.

#include "ui/graphics/ButtonLookAndFeel.h"

inline void usePageSelectorStyle (ButtonLookAndFeel& lf)
{
    lf.useCustomColours = true;
    lf.onTextColour = juce::Colour (0xff1d1d1d);
    lf.offTextColour = juce::Colours::white;
    lf.onBoxColour = Palette::text;
    lf.offBoxColour = Palette::accent;
    lf.outlineWhenOff = false;
    lf.gradientWhenOff = true;
    lf.heightFromButton = true;
}
