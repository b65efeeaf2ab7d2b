/*
 * Implements the stop pad. A press, unless it is a right-click, begins a transaction and gestures
 * on the pad's parameters and the stop parameter, moves the pad and sets the stop value to 1. A
 * release of a tracked press sets the stop back to 0, ends its gesture and resets x and y to 0.
 * paint draws the base pad, the optional flash, the stop square, the time text with the
 * release-curve preview, and finally the icon clipped to the swept sector. The icon is built in a
 * 100 x 100 space, scaled to the view's height and cached until the next resize.
 */
#include "ui/views/HalvardXYControlView.h"

#include "ui/graphics/EditorMetrics.h"
#include "ui/graphics/EmbeddedFonts.h"
#include "ui/views/ParameterEdits.h"
#include "ui/views/ViewColours.h"

#include <cmath>

namespace
{
// The icon: a band that winds once round the centre of a 100 x 100 square, wide at the top where
// it starts and tapering to a point where it ends, just right of the start. Angles run
// anticlockwise from twelve o'clock; the radius of each edge changes linearly with the angle.
struct SpiralEdge
{
    float fromAngle, toAngle, fromRadius, toRadius;
};

constexpr float iconCentreX = 49.8f, iconCentreY = 49.0f;

juce::Point<float> spiralPoint (float angle, float radius)
{
    // Angle 0 points straight up and positive angles turn left; for example, angle pi/2 with
    // radius 10 gives (39.8, 49).
    return { iconCentreX - radius * std::sin (angle), iconCentreY - radius * std::cos (angle) };
}

// Cubic segments following the edge, each given the edge's tangents at its ends.
void addSpiral (juce::Path& path, const SpiralEdge& edge, int segments)
{
    // The radius changes by this much per radian; the step is negative for an edge that runs
    // clockwise.
    const float slope = (edge.toRadius - edge.fromRadius) / (edge.toAngle - edge.fromAngle);
    const float step = (edge.toAngle - edge.fromAngle) / (float) segments;
    // This is the derivative of spiralPoint along the edge. Scaled by a third of the step, it
    // gives the cubic's control points, so each segment follows the spiral closely.
    auto tangent = [slope] (float angle, float radius) {
        return juce::Point<float> (-slope * std::sin (angle) - radius * std::cos (angle),
                                   -slope * std::cos (angle) + radius * std::sin (angle));
    };

    for (int i = 0; i < segments; ++i)
    {
        const float a0 = edge.fromAngle + step * (float) i, a1 = a0 + step;
        // Radii are computed from the edge's start rather than accumulated, so the last point
        // lands on toRadius up to rounding.
        const float r0 = edge.fromRadius + slope * (a0 - edge.fromAngle);
        const float r1 = edge.fromRadius + slope * (a1 - edge.fromAngle);
        const auto p0 = spiralPoint (a0, r0), p1 = spiralPoint (a1, r1);
        // Each segment starts from the path's current point, so the caller must leave the path at
        // the edge's start; the curves before both calls end exactly there.
        path.cubicTo (p0 + tangent (a0, r0) * (step / 3.0f), p1 - tangent (a1, r1) * (step / 3.0f), p1);
    }
}
} // namespace

HalvardXYControlView::HalvardXYControlView()
{
    showHandle = false;
    timeLabel = new juce::Label();
    timeLabel->setText ({}, juce::dontSendNotification);
    // Clicks pass through the label to the pad.
    timeLabel->setInterceptsMouseClicks (false, false);
    addAndMakeVisible (timeLabel);
}

HalvardXYControlView::~HalvardXYControlView()
{
    delete timeLabel;
}

void HalvardXYControlView::setStopParameter (const ParameterRangeInfo* range, ParameterBase* descriptor, juce::RangedAudioParameter* parameter) noexcept
{
    stopRange = range;
    stopDescriptor = descriptor;
    stopParameter = parameter;
}

juce::String HalvardXYControlView::timeText (float proportion)
{
    // For example, proportion 0.5 gives 1025 ms; the cast drops any fraction.
    return juce::String ((int) (proportion * 1950.0f + 50.0f)) + "ms";
}

void HalvardXYControlView::repaintIfDirty()
{
    // While pulsing, the pad repaints on every refresh, and the frame count drives the flash.
    if (dirty.exchange (false, std::memory_order_acq_rel) || pulsing)
    {
        repaint();
        ++frameCount;
    }
}

void HalvardXYControlView::resized()
{
    iconPath.clear();
    const float w = (float) getWidth(), h = (float) getHeight();
    boxHeight = 0.1f * h;
    boxWidth = 0.16f * w;
    margin = 0.015f * w;
    // The label's bottom edge meets the top of the preview box, and the label is twice the box's
    // width.
    timeLabel->setBounds (0, (int) (h - 2.0f * boxHeight - margin), (int) (2.0f * boxWidth), (int) boxHeight);
    timeLabel->setFont (EmbeddedFonts::lightFont().withHeight (0.7f * boxHeight));
}

void HalvardXYControlView::mouseDown (const juce::MouseEvent& e)
{
    // A right press starts nothing; mouseUp then writes nothing because dragging stays false.
    if (e.mods.isRightButtonDown())
        return;

    // The transaction is opened before any gesture or value change, and the stop value is written
    // only after the pad position.
    ParameterEdits::beginTransaction (state);
    beginGestures();
    ParameterEdits::beginGesture (stopParameter);
    dragging = true;
    setPositionFromMouse (e);
    ParameterEdits::assignPlainValue (state, stopParameter, 1.0f);
}

void HalvardXYControlView::mouseUp (const juce::MouseEvent& e)
{
    // The stop is reset only for a press that mouseDown tracked.
    if (! e.mods.isRightButtonDown() && dragging)
    {
        ParameterEdits::assignPlainValue (state, stopParameter, 0.0f);
        ParameterEdits::endGesture (stopParameter);
        x.store (0.0f);
        y.store (0.0f);
        repaint();
    }
    dragging = false;
    endGestures();
}

void HalvardXYControlView::paint (juce::Graphics& g)
{
    XYControlView::paint (g);

    const float w = (float) getWidth(), h = (float) getHeight();
    if (pulsing)
    {
        // The flash opacity swings between 0.2 and 0.6, with one cycle about every 16 refreshes (2
        // pi / 0.4).
        g.setColour (ViewColours::withAlphaProportion (juce::Colours::white, (std::cos (0.4f * (float) frameCount) + 1.0f) * 0.2f + 0.2f));
        g.fillAll();
    }

    const float stopValue = ParameterEdits::plainValue (stopParameter);
    // With a height of 360, the square is 105.9 while stopped and 100 otherwise, with corners
    // rounded at a tenth of its side.
    const float side = h / (stopValue != 0.0f ? 3.4f : 3.6f);
    g.setColour (Palette::dimmedIf (juce::Colours::white, dimmed));
    g.fillRoundedRectangle ((w - side) / 2.0f, (h - side) / 2.0f, side, side, 0.1f * side);

    drawTimeDisplay (g, stopValue);
    drawSweptIcon (g);
}

void HalvardXYControlView::drawTimeDisplay (juce::Graphics& g, float stopValue)
{
    const float px = x.load(), py = y.load();
    // The time text shows for any non-zero stop value, but the curve preview below appears only at
    // exactly 1.
    timeLabel->setText (stopValue != 0.0f ? timeText (py) : juce::String(), juce::dontSendNotification);

    if (stopValue != 1.0f)
        return;

    const float h = (float) getHeight();
    juce::Path curve;
    // The box outline is traced first and ends at its bottom-left corner; the curve then starts
    // from the top-left.
    curve.startNewSubPath (margin, h - margin);
    curve.lineTo (margin + boxWidth, h - margin);
    curve.lineTo (margin + boxWidth, h - boxHeight - margin);
    curve.lineTo (margin, h - boxHeight - margin);
    curve.lineTo (margin, h - margin);

    // k runs from -4 at the left edge to 4 at the right. That gives an exponent of 5 at the left,
    // 1 (a straight line) at the middle and 1/2.2 at the right, so the curve falls late, evenly or
    // early from the box top to its bottom.
    const float k = (2.0f * px - 1.0f) * 4.0f;
    const float exponent = k > 0.0f ? 1.0f / (0.3f * k + 1.0f) : 1.0f - k;
    for (int i = 0; i <= 40; ++i)
    {
        const float t = (float) i / 40.0f;
        curve.lineTo (margin + t * boxWidth, h - boxHeight + boxHeight * std::pow (t, exponent) - margin);
    }

    g.setColour (juce::Colours::white);
    g.strokePath (curve, juce::PathStrokeType (1.5f * lineWidth(), juce::PathStrokeType::curved, juce::PathStrokeType::rounded));
}

void HalvardXYControlView::drawSweptIcon (juce::Graphics& g)
{
    const float w = (float) getWidth(), h = (float) getHeight();
    juce::Path sector;
    sector.startNewSubPath ((float) (getWidth() / 2), (float) (getHeight() / 2));
    sector.addCentredArc (w / 2.0f, h / 2.0f, w / 2.0f, h / 2.0f, 0.0f, 0.0f, sweep * juce::MathConstants<float>::twoPi);
    sector.lineTo ((float) (getWidth() / 2), (float) (getHeight() / 2));
    sector.closeSubPath();
    // The clip stays reduced for the rest of this paint, so the icon must be the last thing drawn.
    g.reduceClipRegion (sector);

    makeIconPath();
    g.setColour (Palette::dimmedIf (accentColour, dimmed));
    g.fillPath (iconPath);
}

void HalvardXYControlView::makeIconPath()
{
    // The cache is emptied in resized, so the icon is rebuilt at most once per size.
    if (! iconPath.isEmpty())
        return;

    juce::Path icon;
    icon.startNewSubPath (49.8f, 20.27f);
    icon.cubicTo (47.77f, 20.19f, 45.74f, 20.29f, 43.72f, 20.59f);
    icon.cubicTo (41.71f, 20.89f, 39.73f, 21.39f, 37.8f, 22.07f);
    // Inner edge, once round to the tip; the tip's rounded end; outer edge back to the top.
    addSpiral (icon, { 0.4188f, 6.1433f, 29.48f, 36.86f }, 22);
    icon.cubicTo (55.3f, 11.5f, 53.5f, 11.1f, 52.38f, 12.0f);
    addSpiral (icon, { 6.2136f, 0.2094f, 37.09f, 45.0f }, 22);
    icon.cubicTo (43.56f, 4.37f, 46.66f, 3.99f, 49.76f, 3.9f);
    icon.lineTo (49.8f, 20.27f);
    icon.closeSubPath();

    const float w = (float) getWidth(), h = (float) getHeight();
    // The 100-unit square is scaled to the height and centred across the width; with w 300 and h
    // 200 it spans x 50..250.
    icon.applyTransform (juce::AffineTransform::scale (h / 100.0f).translated ((w - h) / 2.0f, 0.0f));
    iconPath = icon;
}
