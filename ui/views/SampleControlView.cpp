/*
 * Owns the cursors, forwards their drags to the delegate by index and lays them out from their
 * positions. Its own paint adds only the loop fade and the zoom anchor line.
 */
#include "ui/views/SampleControlView.h"

#include "ui/graphics/EditorMetrics.h"

SampleControlView::SampleControlView (SampleControlViewDelegate* controlDelegate) : delegate (controlDelegate)
{
    setInterceptsMouseClicks (false, true);

    const struct
    {
        int type;
        juce::uint32 colour;
    } looks[] = { { 0, 0xffff6759 }, { 1, 0xffffcc00 }, { 0, 0xffffa600 } };

    // Cursor j takes its bracket type and colour from looks[j], and the second is the only closing
    // bracket.
    for (int j = 0; j < cursorCount; ++j)
        cursors.push_back (std::make_unique<SampleCursor> (j, looks[j].type, juce::Colour (looks[j].colour), this));

    // Added from the last to the first, so that the first lies on top.
    for (auto i = cursors.rbegin(); i != cursors.rend(); ++i)
        addAndMakeVisible (i->get());
}

void SampleControlView::cursorMoved (int index, float position)
{
    if (delegate != nullptr)
    {
        if (index == 0)
            delegate->firstCursorMoved (position);
        else if (index == 1)
            delegate->secondCursorMoved (position);
        else if (index == 2)
            delegate->thirdCursorMoved (position);
    }
    // Laying out again moves the dragged cursor to its new position, and the repaint redraws the
    // loop fade.
    resized();
    repaint();
}

void SampleControlView::resized()
{
    // Also laid out from a cursor's drag, outside the editor's own layout.
    const EditorMetrics::Scope metrics (*this);
    const float W = (float) getWidth();
    const float cw = lineWidth() * cursorWidthFactor;
    for (auto& cursor : cursors)
    {
        // An opening cursor starts at its position and a closing one ends there, so each spine
        // sits on the position. W = 400, position 0.5 and cw = 7 give lefts of 200 and 193.
        const float left = W * cursor->position - (cursor->type == 0 ? 0.0f : cw);
        cursor->setBounds ((int) left, 0, (int) cw, getHeight());
    }
}

void SampleControlView::paint (juce::Graphics& g)
{
    const float W = (float) getWidth(), H = (float) getHeight();

    if (showLoopFade && cursors.size() > 2)
    {
        const float a = cursors[2]->position, b = cursors[1]->position;
        // Each top corner moves inward by half the span times loopFade. a = 0.2, b = 0.6, W = 500
        // and loopFade 0.5 give a bottom of 100..300 and a top of 150..250; loopFade 1 makes a
        // triangle.
        const float inset = (b - a) * W * 0.5f * loopFade;
        juce::Path fade;
        fade.startNewSubPath (W * a, H);
        fade.lineTo (W * b, H);
        fade.lineTo (W * b - inset, 0.0f);
        fade.lineTo (W * a + inset, 0.0f);
        fade.closeSubPath();
        g.setColour (juce::Colour (0x3300b8f8));
        g.fillPath (fade);
    }

    if (zooming)
    {
        g.setColour (juce::Colour (0xffffa600));
        g.fillRect (juce::Rectangle<float> (W * anchor - lineWidth() / 2.0f, 0.0f, lineWidth(), H));
    }
}
