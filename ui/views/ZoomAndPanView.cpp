/*
 * Turns a drag into a zoom and offset for the content, kept in contentBounds as fractions of the
 * view's width, and lays the content out from them at each update. Each update uses only the
 * movement since the previous one, so the zoom compounds over a drag.
 */
#include "ui/views/ZoomAndPanView.h"

void ZoomAndPanView::updateVisibleRange()
{
    const float o = contentBounds.getX(), z = contentBounds.getWidth();

    // The clamp keeps the new zoom within 1..maxZoom. From zoom 1, moving 0.1 of the height down
    // gives dz = -0.3 and zoom 1.3. With r = 0.5 the offset is -0.15, so the view shows
    // 0.115..0.885 of the content.
    const float dz = juce::jlimit (z - maxZoom, z - 1.0f, (pressY - currentY) * z * zoomSensitivity);
    const float zoom = z - dz;
    const float r = (pressX - o) / z;
    // Adding r x dz keeps content fraction r under the pointer, and the clamp keeps the content
    // covering the whole view.
    const float offset = juce::jlimit (1.0f - zoom, 0.0f, o + (currentX - pressX) + r * dz);

    // r needs the old press point, so the press point is reset only after r is computed.
    pressX = currentX;
    pressY = currentY;
    contentBounds = { offset, 0.0f, zoom, 1.0f };

    const float W = (float) getWidth();
    if (content != nullptr)
        content->setBounds ((int) (W * offset), 0, (int) (W * zoom), getHeight());

    visibleRangeChanged (-offset / zoom, (1.0f - offset) / zoom, r);
}

void ZoomAndPanView::mouseDown (const juce::MouseEvent& e)
{
    if (! e.mods.isLeftButtonDown())
        return;

    zoomStarted();
    setMouseCursor (juce::MouseCursor::NoCursor);
    pressScreenPosition = e.getScreenPosition().toFloat() / juce::Desktop::getInstance().getGlobalScaleFactor();

    const float W = (float) getWidth(), H = (float) getHeight();
    pressX = currentX = (float) e.x / W;
    pressY = currentY = (float) e.y / H;
    // Rebuilt from the content's actual bounds in case something else has moved it.
    if (content != nullptr)
        contentBounds = { (float) content->getX() / W, 0.0f, (float) content->getWidth() / W, 1.0f };
    updateVisibleRange();
}

void ZoomAndPanView::mouseDrag (const juce::MouseEvent& e)
{
    if (! e.mods.isLeftButtonDown())
        return;

    currentX = (float) e.x / (float) getWidth();
    currentY = (float) e.y / (float) getHeight();
    updateVisibleRange();
}

void ZoomAndPanView::mouseUp (const juce::MouseEvent& e)
{
    if (! e.mods.isLeftButtonDown())
        return;

    zoomEnded();

    // Moving the pointer needs a display; without one (headless use) it simply stays.
    if (juce::Desktop::getInstance().getDisplays().getPrimaryDisplay() != nullptr)
    {
        const float scale = juce::Desktop::getInstance().getGlobalScaleFactor();
        juce::Desktop::setMousePosition (juce::Point<float> ((float) e.getScreenX() / scale, pressScreenPosition.y).roundToInt());
    }
    setMouseCursor (juce::MouseCursor::DraggingHandCursor);
}

void ZoomAndPanView::resized()
{
    // Press and current are equal after the last update, so this keeps the zoom and offset and
    // only lays the content out again at the new size.
    updateVisibleRange();
}
