/*
 * Keeps the pad's position as two proportions 0..1 in atomics and draws the tint and handle from
 * them. The host parameters feed them through syncFromParameters and applyParameterValue, and the
 * pointer feeds them through the mouse handlers. A press opens a value-tree transaction and a
 * gesture on each parameter, and each move writes both parameters through setParameterValue. A
 * release returns the pad to rest unless hold is on, then closes the gestures. Every path that
 * moves the pad from the UI writes both the atomics and the parameters.
 */
#include "ui/views/XYControlView.h"

#include "ui/graphics/EditorMetrics.h"
#include "ui/views/ParameterEdits.h"
#include "ui/views/ViewColours.h"

void XYControlView::setParameterRanges (const ParameterRangeInfo* xr, const ParameterRangeInfo* yr) noexcept
{
    xRange = xr;
    yRange = yr;
}

void XYControlView::setDescriptors (ParameterBase* xd, ParameterBase* yd) noexcept
{
    xDescriptor = xd;
    yDescriptor = yd;
}

void XYControlView::setHostParameters (juce::RangedAudioParameter* xp, juce::RangedAudioParameter* yp) noexcept
{
    xParameter = xp;
    yParameter = yp;
}

void XYControlView::setLiveValues (const std::atomic<float>* xl, const std::atomic<float>* yl) noexcept
{
    liveX = xl;
    liveY = yl;
}

void XYControlView::setRestPosition (float rx, float ry) noexcept
{
    restX = rx;
    restY = ry;
}

void XYControlView::syncFromParameters()
{
    // Uses the host parameter's own normalisable range, not xRange or yRange. The value is snapped
    // to a legal value first, so the proportion stays within 0..1 of that range.
    auto proportionOf = [] (const juce::RangedAudioParameter* p) {
        const auto& range = p->getNormalisableRange();
        return range.convertTo0to1 (range.snapToLegalValue (ParameterEdits::plainValue (p)));
    };

    if (xParameter != nullptr)
        x.store (proportionOf (xParameter));
    if (yParameter != nullptr)
        y.store (proportionOf (yParameter));
}

void XYControlView::setHold (bool on)
{
    hold.store (on);
    if (! on)
        moveToRestPosition();
}

void XYControlView::moveToRestPosition()
{
    x.store (restX);
    y.store (restY);
    setParameterValue (restX, xParameter, xRange);
    setParameterValue (restY, yParameter, yRange);
}

void XYControlView::applyParameterValue (const juce::String& parameterID, float plainValue)
{
    // The x axis is checked first, so if both ranges carry the same ID only x takes the value.
    if (xRange != nullptr && parameterID == juce::StringRef (xRange->paramID.c_str()))
        toProportion (plainValue, &x, xRange);
    else if (yRange != nullptr && parameterID == juce::StringRef (yRange->paramID.c_str()))
        toProportion (plainValue, &y, yRange);
}

void XYControlView::repaintIfDirty()
{
    // Clearing the flag in the same atomic step folds any number of changes between timer ticks
    // into one repaint.
    if (dirty.exchange (false, std::memory_order_acq_rel))
        repaint();
}

void XYControlView::setParameterValue (float proportion, juce::RangedAudioParameter* parameter, const ParameterRangeInfo* range)
{
    // Without a range nothing is written. With start -12 and end 12, a proportion of 0.25 writes
    // -6.
    if (range == nullptr)
        return;
    ParameterEdits::assignPlainValue (state, parameter, range->start + proportion * (range->end - range->start));
}

void XYControlView::toProportion (float plainValue, std::atomic<float>* proportion, const ParameterRangeInfo* range)
{
    // With start -12 and end 12, a plain value of -6 stores 0.25. Values outside the range give
    // proportions outside 0..1.
    proportion->store ((plainValue - range->start) / (range->end - range->start));
}

void XYControlView::paint (juce::Graphics& g)
{
    const float w = (float) getWidth(), h = (float) getHeight();
    const auto white = juce::Colours::white;
    const float px = x.load(), py = y.load();

    if (dragging || ! handleOnlyWhileDragging)
    {
        if (fillBackground)
        {
            // Two washes drawn over each other: the accent grows stronger with x and white with y,
            // each up to 0.7 opacity.
            g.fillAll (ViewColours::withAlphaProportion (accentColour, 0.7f * px));
            g.fillAll (ViewColours::withAlphaProportion (white, 0.7f * py));
        }

        if (showHandle)
        {
            const float lw = lineWidth();
            const float size = lw * (mouseOver ? 14.0f : 12.0f);
            const float half = size / 2.0f;
            // The centre is held half a handle from each edge so the whole handle stays visible.
            // At x = 0 it sits at half, not 0. The y axis is flipped because proportion 1 is the
            // top.
            const float cx = std::min (std::max (w * px, half), w - half);
            const float cy = std::min (std::max (h * (1.0f - py), half), h - half);

            // Cross lines are drawn only when there is no tint to show the position.
            if (! fillBackground)
            {
                g.setColour (ViewColours::withAlphaProportion (white, 0.3f));
                g.fillRect (cx - lw / 2.0f, 0.0f, lw, h);
                g.fillRect (0.0f, cy - lw / 2.0f, w, lw);
            }

            g.setColour (white);
            g.fillEllipse (cx - half, cy - half, size, size);
            g.setColour (accentColour);
            const float inner = 0.9f * size;
            g.fillEllipse (cx - inner / 2.0f, cy - inner / 2.0f, inner, inner);
        }
    }

    // The border is drawn whatever the drag and handle settings.
    g.setColour (white);
    g.drawRect (juce::Rectangle<float> (0.0f, 0.0f, w, h), halfLineWidth());
}

void XYControlView::mouseEnter (const juce::MouseEvent&)
{
    mouseOver = true;
    markDirty();
}

void XYControlView::mouseExit (const juce::MouseEvent&)
{
    mouseOver = false;
    markDirty();
}

void XYControlView::mouseDown (const juce::MouseEvent& e)
{
    // A right click neither opens gestures nor starts a drag.
    if (e.mods.isRightButtonDown())
        return;

    ParameterEdits::beginTransaction (state);
    beginGestures();
    // This must be set before setPositionFromMouse, which ignores the pointer otherwise.
    dragging = true;
    setPositionFromMouse (e);
}

void XYControlView::mouseDrag (const juce::MouseEvent& e)
{
    if (! e.mods.isRightButtonDown())
        setPositionFromMouse (e);
}

void XYControlView::setPositionFromMouse (const juce::MouseEvent& e)
{
    // The size check keeps the divisions below from dividing by zero. On a 100 px high pad, e.y of
    // 25 gives y 0.75; a pointer outside the pad is clamped to 0 or 1.
    if (! dragging || getWidth() <= 0 || getHeight() <= 0)
        return;

    const float px = juce::jlimit (0.0f, 1.0f, (float) e.x / (float) getWidth());
    const float py = juce::jlimit (0.0f, 1.0f, 1.0f - (float) e.y / (float) getHeight());
    x.store (px);
    y.store (py);
    setParameterValue (px, xParameter, xRange);
    setParameterValue (py, yParameter, yRange);
    repaint();
}

void XYControlView::mouseUp (const juce::MouseEvent& e)
{
    // With hold on, the pad stays where it was released.
    if (! e.mods.isRightButtonDown() && ! hold.load() && dragging)
    {
        moveToRestPosition();
        repaint();
    }
    // These run on a right-button release too, so any release ends the drag and closes the
    // gestures.
    dragging = false;
    endGestures();
}

void XYControlView::beginGestures()
{
    // The flag keeps begin and end paired: a second begin opens no further gestures, and
    // endGestures does nothing unless one is open.
    if (gestureOpen)
        return;
    gestureOpen = true;
    ParameterEdits::beginGesture (xParameter);
    ParameterEdits::beginGesture (yParameter);
}

void XYControlView::endGestures()
{
    if (! gestureOpen)
        return;
    gestureOpen = false;
    ParameterEdits::endGesture (xParameter);
    ParameterEdits::endGesture (yParameter);
}
