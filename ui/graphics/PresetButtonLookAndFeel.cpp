/*
 * Paints the editor's rounded text buttons, pill-shaped toggle buttons and the two-line product
 * button, and picks fonts for text buttons and labels. Every colour is read from the button's
 * colour IDs at paint time, so nothing is kept between calls. Fonts are the shared base font
 * scaled to the component's height, except toggle text, which uses the editor-wide font capped to
 * fit. The constructor makes an embedded typeface the default sans-serif face for anything else
 * this look-and-feel draws.
 */
#include "ui/graphics/PresetButtonLookAndFeel.h"

#include "ui/graphics/EditorMetrics.h"
#include "ui/graphics/EmbeddedFonts.h"
#include "ui/graphics/Palette.h"

namespace
{
// Brightens a face by 8 % while the mouse is over it, so hover looks the same on text buttons and
// toggles.
juce::Colour hovered (juce::Colour face, bool highlighted)
{
    return highlighted ? face.brighter (0.08f) : face;
}
} // namespace

PresetButtonLookAndFeel::PresetButtonLookAndFeel()
{
    setDefaultSansSerifTypeface (EmbeddedFonts::oswaldLight());
}

void PresetButtonLookAndFeel::drawButtonBackground (juce::Graphics& g, juce::Button& button, const juce::Colour&,
                                                    bool highlighted, bool down)
{
    const auto w = (float) button.getWidth(), h = (float) button.getHeight();
    // Integer division happens before the cast, so a 30-pixel-high button gets corners of 7, not
    // 7.5.
    const auto corner = (float) (button.getHeight() / 4);

    // A pressed button shows the on colour without the hover brightening.
    g.setColour (down ? button.findColour (juce::TextButton::buttonOnColourId)
                      : hovered (button.findColour (juce::TextButton::buttonColourId), highlighted));
    g.fillRoundedRectangle (0.0f, 0.0f, w, h, corner);

    auto outline = button.findColour (juce::TextButton::textColourOnId);
    // A disabled button keeps its face and only darkens its outline.
    if (! button.isEnabled())
        outline = outline.darker (0.4f);
    g.setColour (outline);
    g.drawRoundedRectangle (0.0f, 0.0f, w, h, corner, 2.0f);
}

juce::Font PresetButtonLookAndFeel::getTextButtonFont (juce::TextButton&, int buttonHeight)
{
    // A 20-pixel button gets text 14 pixels high.
    return presetButtonBaseFont().withHeight ((float) buttonHeight * 0.7f);
}

juce::Font PresetButtonLookAndFeel::getLabelFont (juce::Label& label)
{
    return presetButtonBaseFont().withHeight ((float) label.getHeight() * 0.8f);
}

void PresetButtonLookAndFeel::drawToggleButton (juce::Graphics& g, juce::ToggleButton& button, bool highlighted, bool)
{
    // The face is inset by 2 pixels at the sides and 1 at top and bottom; jmax keeps both sizes
    // non-negative on very small buttons.
    const int innerHeight = juce::jmax (0, button.getHeight() - 2);
    const juce::Rectangle<float> area (2.0f, 1.0f, (float) juce::jmax (0, button.getWidth() - 4), (float) innerHeight);
    // Half the inner height, so the ends are semicircles and the face is a pill.
    const auto corner = (float) (innerHeight / 2);

    const auto faceId = button.getToggleState() ? juce::TextButton::buttonOnColourId : juce::TextButton::buttonColourId;
    g.setColour (hovered (button.findColour (faceId), highlighted));
    g.fillRoundedRectangle (area, corner);

    const auto outline = button.findColour (juce::TextButton::textColourOffId);
    // A transparent black outline colour means no outline is drawn.
    if (outline.getARGB() != 0)
    {
        g.setColour (outline);
        g.drawRoundedRectangle (area, corner, area.getHeight() * 0.04f);
    }

    auto font = scaledFont();
    // The editor-wide font, lowered to 60 % of the face height when it would not fit: a 20-pixel
    // face caps the text at 12.
    font.setHeight (juce::jmin (font.getHeight(), area.getHeight() * 0.6f));
    g.setFont (font);
    g.setColour (juce::Colours::white);
    g.drawFittedText (button.getButtonText(), area.toNearestInt(), juce::Justification::centred, 2, 0.0f);
}

void AppNameButtonLookAndFeel::drawButtonText (juce::Graphics& g, juce::TextButton& button, bool, bool)
{
    const juce::Rectangle<int> area (2, 2, juce::jmax (0, button.getWidth() - 4), juce::jmax (0, button.getHeight() - 4));
    const auto h = (float) area.getHeight();

    g.setFont (presetButtonBaseFont().withHeight (h * 0.72f));
    g.setColour (juce::Colours::white);
    // Name and version draw into the same inset area, one anchored top-left and the other
    // bottom-left; the button's own text is never drawn.
    g.drawFittedText (JucePlugin_Name, area, juce::Justification::topLeft, 2, 0.0f);

    g.setFont (presetButtonBaseFont().withHeight (h * 0.42f));
    g.setColour (Palette::accent);
    g.drawFittedText (juce::String ("v") + JucePlugin_VersionString, area, juce::Justification::bottomLeft, 2, 0.0f);
}
