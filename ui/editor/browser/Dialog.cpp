/*
 * Draws the backdrop and panel shared by the browser's dialogs and styles their buttons with the
 * shared look. The panel drawn is the `panel` rectangle that a subclass sets in its resized, so
 * with an unset panel only the backdrop shows.
 */
#include "ui/editor/browser/Dialog.h"

#include "ui/graphics/Palette.h"

Dialog::Dialog()
{
    setFocusContainerType (juce::Component::FocusContainerType::keyboardFocusContainer);
}

void Dialog::paint (juce::Graphics& g)
{
    const float corner = 0.015f * (float) getHeight();
    // The half-opaque fill lets the browser show through, dimmed.
    g.setColour (Palette::background.withAlpha ((juce::uint8) 0x80));
    g.fillRoundedRectangle (getLocalBounds().toFloat(), corner);

    const auto w = panel.getWidth();
    const auto h = panel.getHeight();
    g.setColour (Palette::accent.darker (2.0f));
    // For example, a 400 x 120 panel at (300, 240) is drawn 480 x 144 from (260, 228).
    g.fillRoundedRectangle (panel.getX() - 0.1f * w, panel.getY() - 0.1f * h, juce::jmax (0.0f, 1.2f * w), juce::jmax (0.0f, 1.2f * h), corner);
}

void Dialog::styleButton (juce::TextButton& button, juce::Colour outline)
{
    addAndMakeVisible (button);
    button.setLookAndFeel (&lookAndFeel);
    button.setColour (juce::TextButton::buttonColourId, Palette::background.brighter (0.04f));
    button.setColour (juce::TextButton::buttonOnColourId, Palette::background);
    button.setColour (juce::TextButton::textColourOnId, outline);
}
