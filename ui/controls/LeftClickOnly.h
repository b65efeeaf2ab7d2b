#pragma once

// A JUCE button that only the left mouse button presses. A right click on a control block opens
// the control editor; JUCE's buttons would also toggle or click on it, so a switch would flip
// (and write its parameter) under the menu that is meant to edit it.

#include <juce_gui_basics/juce_gui_basics.h>

template <typename ButtonType>
class LeftClickOnly : public ButtonType
{
public:
    using ButtonType::ButtonType;

    void mouseDown (const juce::MouseEvent& e) override
    {
        if (! e.mods.isPopupMenu())
            ButtonType::mouseDown (e);
    }

    void mouseDrag (const juce::MouseEvent& e) override
    {
        if (! e.mods.isPopupMenu())
            ButtonType::mouseDrag (e);
    }

    void mouseUp (const juce::MouseEvent& e) override
    {
        if (! e.mods.isPopupMenu())
            ButtonType::mouseUp (e);
    }
};
