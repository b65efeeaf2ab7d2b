/*
 * Draws a bracket in its colour and turns a left-button drag into a clamped 0..1 position across
 * the parent, which it passes to the delegate. The cursor never moves itself; the delegate's
 * layout places it.
 */
#include "ui/views/SampleCursor.h"

#include "ui/graphics/EditorMetrics.h"

SampleCursor::SampleCursor (int cursorIndex, int cursorType, juce::Colour colour, SampleCursorDelegate* cursorDelegate)
    : type (cursorType), index (cursorIndex), delegate (cursorDelegate)
{
    accentColour = colour;
}

void SampleCursor::paint (juce::Graphics& g)
{
    const float W = (float) getWidth(), H = (float) getHeight();
    const auto c = pressed ? Palette::text : accentColour;
    const bool opening = type == 0;

    juce::Path bracket;
    if (opening)
    {
        bracket.startNewSubPath (W, 0.0f);
        bracket.lineTo (0.0f, 0.0f);
        bracket.lineTo (0.0f, H);
        bracket.lineTo (W, H);
    }
    else
    {
        bracket.startNewSubPath (0.0f, 0.0f);
        bracket.lineTo (W, 0.0f);
        bracket.lineTo (W, H);
        bracket.lineTo (0.0f, H);
    }
    g.setColour (c);
    g.strokePath (bracket, juce::PathStrokeType (2.0f * lineWidth()));

    const float spine = opening ? 0.0f : W;
    g.setGradientFill (juce::ColourGradient::horizontal (c, spine, c.withAlpha ((juce::uint8) 0), W - spine));
    g.fillAll();
}

void SampleCursor::mouseDown (const juce::MouseEvent& e)
{
    if (! e.mods.isLeftButtonDown())
        return;
    pressed = true;
    repaint();
}

void SampleCursor::mouseDrag (const juce::MouseEvent& e)
{
    auto* parent = getParentComponent();
    // A parent of zero width would leave nothing to divide the position by, so the drag is
    // ignored.
    if (! e.mods.isLeftButtonDown() || parent == nullptr || parent->getWidth() <= 0)
        return;

    // Parent width 400 and x = 100 give 0.25, and positions past either edge clamp to 0 or 1.
    position = juce::jlimit (0.0f, 1.0f, e.getEventRelativeTo (parent).position.x / (float) parent->getWidth());
    if (delegate != nullptr)
        delegate->cursorMoved (index, position);
}

void SampleCursor::mouseUp (const juce::MouseEvent& e)
{
    // A mouse-up carries the released button in its mods, so only a left release clears the
    // pressed look.
    if (! e.mods.isLeftButtonDown())
        return;
    pressed = false;
    repaint();
}
