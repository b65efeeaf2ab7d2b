#pragma once

// The base of the editor's look-and-feels: JUCE's V4 drawing with the control's accent colour,
// its dimmed flag and its engine parameter (whose texts the sliders show). Owners write the three
// fields directly and repaint. Text that JUCE draws by the default font name comes out in
// Oswald Light too, so no system font is ever used.

#include "ui/graphics/Palette.h"

#include <juce_gui_basics/juce_gui_basics.h>

class Parameter;

class CommonLookAndFeel : public juce::LookAndFeel_V4
{
public:
    CommonLookAndFeel();
    ~CommonLookAndFeel() override = default;

    juce::Colour accentColour = Palette::accent;
    Parameter* parameter = nullptr; // not owned
    bool dimmed = false;
};
