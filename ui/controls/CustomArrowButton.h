#pragma once

// The previous and next arrows of a dropdown block: a filled triangle with a soft shadow that
// shifts by a pixel while pressed. Direction is a fraction of a turn: 0 points right, 0.5 left.

#include <juce_gui_basics/juce_gui_basics.h>

class CustomArrowButton : public juce::ArrowButton
{
public:
    CustomArrowButton (const juce::String& name, float direction, juce::Colour colour);

    void paintButton (juce::Graphics& g, bool shouldDrawButtonAsHighlighted, bool shouldDrawButtonAsDown) override;

    juce::Colour arrowColour;
    juce::Path arrowPath;
};
