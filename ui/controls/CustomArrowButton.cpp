/*
 * Draws a dropdown arrow from a unit triangle built once and scaled to the button on each paint.
 */
#include "ui/controls/CustomArrowButton.h"

CustomArrowButton::CustomArrowButton (const juce::String& name, float direction, juce::Colour colour)
    : juce::ArrowButton (name, direction, colour), arrowColour (colour)
{
    // The tip sits at (1, 0.5), so the triangle points right, then it turns about its centre by
    // the direction in turns.
    arrowPath.addTriangle (0.0f, 0.0f, 0.0f, 1.0f, 1.0f, 0.5f);
    arrowPath.applyTransform (juce::AffineTransform::rotation (juce::MathConstants<float>::twoPi * direction, 0.5f, 0.5f));
}

void CustomArrowButton::paintButton (juce::Graphics& g, bool, bool shouldDrawButtonAsDown)
{
    const float offset = shouldDrawButtonAsDown ? 1.0f : 0.0f;
    // Five pixels of margin on each side, centred vertically; when pressed, the arrow shifts one
    // pixel right and down and its shadow shrinks from 4 to 2.
    const float side = (float) getWidth() - 10.0f;
    if (side <= 0.0f)
        return;

    auto path = arrowPath;
    path.applyTransform (path.getTransformToScaleToFit (5.0f + offset, ((float) getHeight() - side) / 2.0f + offset, side, side, false));

    juce::DropShadow (juce::Colours::black.withAlpha ((juce::uint8) 0x4c), shouldDrawButtonAsDown ? 2 : 4, {}).drawForPath (g, path);
    g.setColour (arrowColour);
    g.fillPath (path);
}
