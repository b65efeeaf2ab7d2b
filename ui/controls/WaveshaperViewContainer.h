#pragma once

// A waveshaper's transfer curve (container type 21): the view draws the curve and edits its two
// parameters by dragging (vertically the first, horizontally the second). The view covers the
// whole padded block, its title strip included; a right click opens the control editor for the
// block's own parameter, the one the curve does not edit. Built without linked parameters the
// curve is shown but edits nothing.

#include "ui/controls/UIContainer.h"
#include "ui/views/WaveshaperWindow.h"

#include <memory>

class Parameter;

class WaveshaperViewContainer : public UIContainer
{
public:
    // The edited parameters are both given or both null.
    WaveshaperViewContainer (Parameter* primary, std::string title, Parameter* first = nullptr, Parameter* second = nullptr);
    ~WaveshaperViewContainer() override;

    void resized() override;
    void attach (juce::AudioProcessorValueTreeState& state) override;
    // Colour and dimming show on the curve at its next repaint.
    void setAccentColour (juce::Colour colour) override;
    void setDimmed (bool shouldBeDimmed) override;

    std::unique_ptr<WaveshaperWindow> window;

    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (WaveshaperViewContainer)
};
