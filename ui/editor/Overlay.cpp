/*
 * Covers the editor with a rounded panel drawn in the background colour at the overlay's own
 * opacity, and hides itself when a press lands outside that panel. resized() makes the panel the
 * whole component; a subclass may narrow it.
 */
#include "ui/editor/Overlay.h"

#include "ui/graphics/Palette.h"

Overlay::Overlay (float panelOpacity) : opacity (panelOpacity)
{
}

void Overlay::mouseDown (const juce::MouseEvent& event)
{
    if (! panelArea.contains (event.getPosition()))
        setVisible (false);
}

juce::Colour Overlay::panelColour() const
{
    // For example, an opacity of 0.85 gives 216.75, which rounds to an alpha of 217; opacities
    // outside 0 to 1 are clamped to 0 or 255.
    const auto alpha = juce::jlimit (0, 255, juce::roundToInt (opacity * 255.0f));
    return Palette::background.withAlpha ((juce::uint8) alpha);
}

void Overlay::paint (juce::Graphics& g)
{
    g.setColour (panelColour());
    g.fillRoundedRectangle (panelArea.toFloat(), 0.015f * (float) panelArea.getHeight());
}

void Overlay::resized()
{
    panelArea = getLocalBounds();
}
