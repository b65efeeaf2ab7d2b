#pragma once

// Zooms its one content component by a vertical drag (downwards zooms in, by 1 + 3 x the travel as
// a share of the height at each update, within 1..10) and pans it by a horizontal drag, keeping
// the content point under the pointer where it is. The pointer is hidden while dragging and comes
// back at the height where the drag began.

#include "ui/views/UIView.h"

class ZoomAndPanView : public UIView
{
public:
    ZoomAndPanView() = default;
    ~ZoomAndPanView() override = default;

    // Lays the content out for the zoom and offset the pointer's latest movement gives.
    void updateVisibleRange();

    virtual void zoomStarted() {}
    virtual void zoomEnded() {}
    // The visible part of the content (start, end as fractions of it) and the content fraction
    // under the pointer.
    virtual void visibleRangeChanged (float start, float end, float anchor) { juce::ignoreUnused (start, end, anchor); }

    void mouseDown (const juce::MouseEvent&) override;
    void mouseDrag (const juce::MouseEvent&) override;
    void mouseUp (const juce::MouseEvent&) override;
    void resized() override;

    float maxZoom = 10.0f;
    float zoomSensitivity = 3.0f;
    juce::Component* content = nullptr;
    float pressX = 0.0f, pressY = 0.0f;
    float currentX = 0.0f, currentY = 0.0f;
    juce::Rectangle<float> contentBounds { 0.0f, 0.0f, 1.0f, 1.0f };
    juce::Point<float> pressScreenPosition;

private:
    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (ZoomAndPanView)
};
