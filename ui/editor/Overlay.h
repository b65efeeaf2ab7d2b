#pragma once

// The base of the overlays that cover the editor's pages and show one task at a time (the About
// page, the preset browser, the control editor). An overlay paints its panel in the editor's
// background colour at its own opacity and hides itself when the user presses outside the panel;
// outside the panel the editor shows through.

#include <juce_gui_basics/juce_gui_basics.h>

class Overlay : public juce::Component
{
public:
    // `panelOpacity` is the alpha of the panel colour (0.85 for the About page and the browser).
    explicit Overlay (float panelOpacity);
    ~Overlay() override = default;

    // A press outside `panelArea` hides the overlay; presses on children never arrive here.
    void mouseDown (const juce::MouseEvent& event) override;

    // Fills `panelArea` as a rounded rectangle (corners 0.015 x its height) in the background
    // colour at `opacity`.
    void paint (juce::Graphics& g) override;

    // The panel is the whole overlay; subclasses that lay out a panel of their own set it.
    void resized() override;

    // The panel colour: the editor's background with `opacity` as its alpha.
    juce::Colour panelColour() const;

    juce::Rectangle<int> panelArea;
    float opacity = 1.0f;

private:
    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (Overlay)
};
