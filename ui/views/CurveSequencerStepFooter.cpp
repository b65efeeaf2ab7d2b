/*
 * Draws the strip under a step: a background in the step colour and a white outline icon of the
 * shape, which makeShapeIcon() builds at the footer's size. The icon is read from the atomic
 * `shape` at each paint, so a listener may change it between paints. A disabled footer dims both
 * the background and the icon.
 */
#include "ui/views/CurveSequencerStepFooter.h"

#include "ui/graphics/EditorMetrics.h"

#include <cmath>

juce::Path CurveSequencerStepFooter::makeShapeIcon (int shape, float W, float H)
{
    const float pi = juce::MathConstants<float>::pi;
    const float top = H / 4.0f, bottom = H - top;
    // The icon spans the middle half of the height and is 1.5 times as wide as that span, but at
    // most half the footer width. For a 40 by 12 footer: top 3, bottom 9, width 9, running from x
    // 15.5 to 24.5, with end circles of radius 1.8.
    const float w = std::min ((bottom - top) * 1.5f, W / 2.0f);
    const float r = w / 5.0f;
    const float middle = (top + bottom) / 2.0f;
    const float left = (W - w) / 2.0f, right = left + w;

    // JUCE arc angles run clockwise from 12 o'clock, so pi..2pi gives the left half of a circle
    // and 0..pi the right half. Each arc starts its own subpath.
    auto leftHalfCircle = [&] (juce::Path& p, float cx, float cy) { p.addCentredArc (cx, cy, r, r, 0.0f, pi, 2.0f * pi, true); };
    auto rightHalfCircle = [&] (juce::Path& p, float cx, float cy) { p.addCentredArc (cx, cy, r, r, 0.0f, 0.0f, pi, true); };

    juce::Path p;
    switch (shape)
    {
        // Shape 0 is an open box, three sides of a rectangle. Shape 1 is a level line with half
        // circles at its ends. Shapes 2 and 3 are rising and falling diagonals. Shape 4 is an
        // eased half sine from bottom left to top right.
        case 0:
            p.startNewSubPath (left, bottom);
            p.lineTo (left, top);
            p.lineTo (right, top);
            p.lineTo (right, bottom);
            break;
        case 1:
            leftHalfCircle (p, left, middle);
            rightHalfCircle (p, right, middle);
            p.startNewSubPath (right, middle);
            p.lineTo (left, middle);
            break;
        case 2:
            p.startNewSubPath (left, bottom);
            p.lineTo (right, top);
            break;
        case 3:
            p.startNewSubPath (left, top);
            p.lineTo (right, bottom);
            break;
        case 4:
            leftHalfCircle (p, left, bottom);
            rightHalfCircle (p, right, top);
            p.startNewSubPath (left, bottom);
            for (int i = 0; i <= 10; ++i)
            {
                const float t = (float) i / 10.0f;
                const float s = std::sin (t * pi - pi / 2.0f) * 0.5f + 0.5f;
                p.lineTo (left + (right - left) * t, bottom + (top - bottom) * s);
            }
            p.lineTo (right, top);
            break;
        // An unknown shape gives an empty path, so the footer shows only its background.
        default:
            break;
    }
    return p;
}

void CurveSequencerStepFooter::paint (juce::Graphics& g)
{
    g.fillAll (disabled ? colour.withAlpha ((juce::uint8) 0x33) : colour);

    g.setColour (Palette::dimmedIf (juce::Colours::white, disabled));
    g.strokePath (makeShapeIcon (shape.load (std::memory_order_relaxed), (float) getWidth(), (float) getHeight()),
                  juce::PathStrokeType (lineWidth(), juce::PathStrokeType::mitered, juce::PathStrokeType::butt));
}
