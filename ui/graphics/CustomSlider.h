#pragma once

// A slider that leaves right-button presses alone: its owner opens the control editor on them, and
// the value must not move.

#include <juce_gui_basics/juce_gui_basics.h>

class CustomSlider : public juce::Slider
{
public:
    using juce::Slider::Slider;

    void mouseDown (const juce::MouseEvent& e) override
    {
        if (e.mods.isRightButtonDown())
            return;
        juce::Slider::mouseDown (e);
    }
};
