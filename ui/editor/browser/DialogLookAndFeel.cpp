/*
 * Draws labels by laying out their text with word wrap and shrinking the font until it fits.
 * drawLabel only picks the area, colour and font, and layoutText does the fitting. Because
 * layoutText is static, it needs no look-and-feel object.
 */
#include "ui/editor/browser/DialogLookAndFeel.h"

void DialogLookAndFeel::drawLabel (juce::Graphics& g, juce::Label& label)
{
    g.fillAll (label.findColour (juce::Label::backgroundColourId));
    // While the label is being edited, only its background is filled here.
    if (label.isBeingEdited())
        return;

    const auto area = getLabelBorderSize (label).subtractedFrom (label.getLocalBounds()).toFloat();
    // A disabled label is drawn at half alpha.
    const auto colour = label.findColour (juce::Label::textColourId).withMultipliedAlpha (label.isEnabled() ? 1.0f : 0.5f);
    layoutText (label.getText(), getLabelFont (label), colour, label.getJustificationType(), area).draw (g, area);
}

juce::TextLayout DialogLookAndFeel::layoutText (const juce::String& text, const juce::Font& font, juce::Colour colour,
                                                juce::Justification justification, juce::Rectangle<float> area)
{
    const float largest = font.getHeight();
    // Tries the full height first, then nine tenths of the previous height each time: 20, 18,
    // 16.2, and so on.
    for (float height = largest;; height *= 0.9f)
    {
        juce::AttributedString attributed;
        attributed.setJustification (justification);
        attributed.setWordWrap (juce::AttributedString::byWord);
        attributed.append (text, font.withHeight (height), colour);

        juce::TextLayout layout;
        layout.createLayout (attributed, area.getWidth());

        // The layout must fit the area's height overall, and each of its lines must also fit the
        // width.
        bool fits = layout.getHeight() <= area.getHeight();
        for (int i = 0; fits && i < layout.getNumLines(); ++i)
            fits = layout.getLine (i).getLineBoundsX().getLength() <= area.getWidth();

        // The loop also stops when the next step would fall below a quarter of the start height.
        // From 20, the last size tried is about 5.08, and that layout is returned whether it fits
        // or not.
        if (fits || height * 0.9f < 0.25f * largest)
            return layout;
    }
}
