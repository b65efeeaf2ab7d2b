#pragma once

// Base of every custom-drawn parameter view: a component with a dimmed flag and an accent colour,
// which the owning control writes. Setting them does not repaint: the owner's refresh does.

#include "ui/graphics/Palette.h"

#include <juce_gui_basics/juce_gui_basics.h>

class UIView : public juce::Component
{
public:
    UIView() = default;
    ~UIView() override = default;

    void paint (juce::Graphics&) override {}
    void resized() override {}

    void setDimmed (bool shouldBeDimmed) noexcept { dimmed = shouldBeDimmed; }
    void setAccentColour (juce::Colour colour) noexcept { accentColour = colour; }

    // Views draw their colours at alpha 0x66 while dimmed.
    bool dimmed = false;
    juce::Colour accentColour { Palette::accent };

private:
    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (UIView)
};
