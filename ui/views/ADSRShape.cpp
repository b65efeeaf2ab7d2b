/*
 * Paints a translucent filled envelope with a darker outline, rebuilding the polygon from the four
 * fields and the current size on each paint.
 */
#include "ui/views/ADSRShape.h"

#include "ui/graphics/EditorMetrics.h"
#include "ui/graphics/Palette.h"

ADSRShape::ADSRShape()
{
    setInterceptsMouseClicks (false, false);
}

juce::Path ADSRShape::makeShape (float W, float H) const
{
    const float quarter = W / 4.0f;
    const float x1 = quarter * attack;
    const float x2 = x1 + quarter * decay;
    const float s = (1.0f - sustain) * H;
    const float x3 = x2 + quarter;
    // Release takes its share of what remains after the plateau: 400 pixels wide with attack 1 and
    // decay 0.5 gives x3 = 250, and release 0.5 ends at 325.
    const float x4 = x3 + (W - x3) * release;

    juce::Path path;
    path.startNewSubPath (0.0f, H);
    path.lineTo (x1, 0.0f);
    path.lineTo (x2, s);
    path.lineTo (x3, s);
    path.lineTo (x4, H);
    path.closeSubPath();
    return path;
}

void ADSRShape::paint (juce::Graphics& g)
{
    const auto shape = makeShape ((float) getWidth(), (float) getHeight());
    const juce::Colour text (Palette::text);
    g.setColour (text.withAlpha ((juce::uint8) 0x33));
    g.fillPath (shape);
    g.setColour (text.darker (0.3f));
    g.strokePath (shape, juce::PathStrokeType (lineWidth(), juce::PathStrokeType::curved, juce::PathStrokeType::rounded));
}
