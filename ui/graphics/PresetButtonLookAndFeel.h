#pragma once

// The buttons and labels of the editor's header, preset browser, dialogs and overlays: rounded
// faces coloured through JUCE's text-button colour IDs (set on the button or on this
// look-and-feel), so each owner colours its buttons itself.
//   buttonColourId    face
//   buttonOnColourId  face of a pressed text button or an on toggle
//   textColourOffId   outline of a toggle (none when transparent black); text of a text button
//   textColourOnId    outline of a text button; text of a text button toggled on
// Text-button and label fonts follow the component's height; toggle texts follow the editor's
// font, kept inside the button.

#include <juce_gui_basics/juce_gui_basics.h>

class PresetButtonLookAndFeel : public juce::LookAndFeel_V4
{
public:
    PresetButtonLookAndFeel();
    ~PresetButtonLookAndFeel() override = default;

    void drawButtonBackground (juce::Graphics&, juce::Button&, const juce::Colour& backgroundColour,
                               bool shouldDrawButtonAsHighlighted, bool shouldDrawButtonAsDown) override;
    juce::Font getTextButtonFont (juce::TextButton&, int buttonHeight) override;
    void drawToggleButton (juce::Graphics&, juce::ToggleButton&, bool shouldDrawButtonAsHighlighted, bool shouldDrawButtonAsDown) override;
    juce::Font getLabelFont (juce::Label&) override;
};

// The header's product button: the product name in white over its version in the accent colour,
// instead of the button's own text.
class AppNameButtonLookAndFeel : public PresetButtonLookAndFeel
{
public:
    void drawButtonText (juce::Graphics&, juce::TextButton&, bool shouldDrawButtonAsHighlighted, bool shouldDrawButtonAsDown) override;
};
