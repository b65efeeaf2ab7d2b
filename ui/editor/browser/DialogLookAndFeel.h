#pragma once

// The look of the browser's dialogs: the preset buttons' look, with labels whose text wraps. A
// question fits one line at the label font; a reason why something failed is often longer, and
// is set over as many lines as it needs, in the largest font with which they fit, instead of
// being squeezed onto one line and cut off.

#include "ui/graphics/PresetButtonLookAndFeel.h"

class DialogLookAndFeel : public PresetButtonLookAndFeel
{
public:
    void drawLabel (juce::Graphics& g, juce::Label& label) override;

    // `text` laid out in `area`: in `font`, or smaller by tenths until its lines fit the area's
    // height and no word reaches past its sides (not below a quarter of `font`'s height).
    static juce::TextLayout layoutText (const juce::String& text, const juce::Font& font, juce::Colour colour,
                                        juce::Justification justification, juce::Rectangle<float> area);
};
