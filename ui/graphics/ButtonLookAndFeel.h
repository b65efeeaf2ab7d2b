#pragma once

// The editor's buttons. A text button is an accent-coloured pill with black text (brighter while
// hovered, white while pressed). A toggle button is a box with centred text: filled in the accent
// with black text when on, an accent outline with accent text when off. With `drawIcon` a toggle
// shows a drawing instead of its text: the power symbol (`powerIcon`), the record/stop symbol
// (`recordIcon`), or the small icon its text names ("sin", "lowpass", "serial"...; see the .cpp).
//
// Owners set the fields directly after construction and repaint; the look-and-feel keeps no
// drawing state between calls.

#include "ui/graphics/CommonLookAndFeel.h"

class ButtonLookAndFeel : public CommonLookAndFeel
{
public:
    ButtonLookAndFeel() = default;
    ~ButtonLookAndFeel() override = default;

    juce::String onText { "ON" };   // shown by a toggle without text of its own while on
    juce::String offText { "OFF" }; // ... and while off
    bool useCustomColours = false;  // the four colours below instead of the accent and black
    juce::Colour onTextColour { 0xff000000 };
    juce::Colour offTextColour { 0xff000000 };
    juce::Colour onBoxColour { 0xff000000 };
    juce::Colour offBoxColour { 0xff000000 };
    bool squareBox = false;         // the box is a centred square of the smaller side
    bool powerIcon = false;         // box 0.6 of the smaller side, not drawn; the power symbol with drawIcon
    bool recordIcon = false;        // box 0.5 of the smaller side, not drawn; record/stop with drawIcon
    bool drawIcon = false;          // a drawing instead of the text
    bool outlineWhenOff = true;
    bool gradientWhenOff = false;   // an off box filled with a dark-to-light gradient of offBoxColour
    bool heightFromButton = false;  // text height from the button's height, not the editor's font
    int maxTextLength = -1;         // when above 0, a toggle's text is cut to this many characters

    void drawButtonBackground (juce::Graphics&, juce::Button&, const juce::Colour& backgroundColour,
                               bool shouldDrawButtonAsHighlighted, bool shouldDrawButtonAsDown) override;
    juce::Font getTextButtonFont (juce::TextButton&, int buttonHeight) override;
    void drawButtonText (juce::Graphics&, juce::TextButton&, bool shouldDrawButtonAsHighlighted, bool shouldDrawButtonAsDown) override;
    void drawToggleButton (juce::Graphics&, juce::ToggleButton&, bool shouldDrawButtonAsHighlighted, bool shouldDrawButtonAsDown) override;

    // The text a toggle shows: its own, else onText or offText by its state; cut to maxTextLength.
    juce::String toggleText (const juce::Button&) const;

    // The icon words a toggle with drawIcon understands, in the order they are matched.
    static const juce::StringArray& iconWords();

private:
    void drawToggleText (juce::Graphics&, juce::ToggleButton&, float width, float height);
    void drawPowerSymbol (juce::Graphics&, bool on, juce::Rectangle<float> box);
    void drawRecordSymbol (juce::Graphics&, bool on, juce::Rectangle<float> box);
};
