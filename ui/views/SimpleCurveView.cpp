/*
 * Draws a bend curve for an amount parameter, a fainter copy at the engine's live amount and dots
 * where live values sit on it, and edits the amount by dragging along the diagonal. paint reads
 * the parameter's plain value on every call. mouseDown opens a host gesture and records the start,
 * mouseDrag sets the value relative to that start, and mouseUp closes the gesture.
 */
#include "ui/views/SimpleCurveView.h"

#include "ui/graphics/EditorMetrics.h"
#include "ui/views/ParameterEdits.h"
#include "ui/views/ViewColours.h"

#include <cmath>

float SimpleCurveView::bendCurve (float h, float x) noexcept
{
    // Amount 0 gives the diagonal; h 0.5 at amount 0.5 gives 0.5 * 0.5 / (1.5 - 0.5) = 0.25, below
    // it. For h = ±1 the factors (1 - x) cancel, so the ends stay fixed.
    const float out = h * (1.0f - x) / (1.0f + x - 2.0f * std::abs (h) * x);
    if (std::isfinite (out))
        return out;
    // 0 / 0 at the extreme amounts: the curve's ends stay where they are, its middle at 0.
    return std::abs (h) >= 1.0f ? h : 0.0f;
}

juce::Path SimpleCurveView::makeCurve (juce::Rectangle<float> area, float x) const
{
    const bool twoSided = bipolar.load (std::memory_order_relaxed);
    // Bipolar output -1..1 maps through (1 - F) * 0.5 onto the full height, unipolar output 0..1
    // through (1 - F).
    const float k = twoSided ? 0.5f : 1.0f;

    juce::Path path;
    path.startNewSubPath (area.getX(), area.getBottom());
    // 100 points at g = 0..0.99, between the fixed bottom-left start and the top-right end.
    for (int i = 0; i < 100; ++i)
    {
        const float g = (float) i / 100.0f;
        const float h = twoSided ? 2.0f * g - 1.0f : g;
        path.lineTo (area.getX() + g * area.getWidth(), area.getY() + (1.0f - bendCurve (h, x)) * k * area.getHeight());
    }
    path.lineTo (area.getRight(), area.getY());
    return path;
}

void SimpleCurveView::drawCurve (juce::Graphics& g, juce::Rectangle<float> area, float amount, float alpha, bool emphasised)
{
    g.setColour (dimmed ? accentColour.withAlpha ((juce::uint8) 0x1A) : ViewColours::withAlphaProportion (accentColour, alpha));
    const float thickness = (emphasised && hovered ? 2.2f : 1.8f) * lineWidth();
    g.strokePath (makeCurve (area, amount), juce::PathStrokeType (thickness, juce::PathStrokeType::curved, juce::PathStrokeType::rounded));
}

void SimpleCurveView::drawMarkers (juce::Graphics& g, float x)
{
    const bool twoSided = bipolar.load (std::memory_order_relaxed);
    const float W = (float) getWidth(), H = (float) getHeight();
    const float d = 5.0f * lineWidth();
    const int n = juce::jlimit (0, 16, (int) markerCount);

    g.setColour (Palette::dimmedIf (accentColour, dimmed));
    for (int i = 0; i < n; ++i)
    {
        const float u = markers[i];
        // Skips values outside -1..1, NaN (the negated test catches it) and repeats of an earlier
        // marker, so each dot is drawn once.
        if (! (u >= -1.0f && u <= 1.0f) || std::find (markers, markers + i, u) != markers + i)
            continue;

        // The input at which the curve's output is u.
        const float h = (x + 1.0f) * u / (2.0f * std::abs (u) * x + (1.0f - x));
        // Example: amount 0.5 and output 0.25 give h = 1.5 * 0.25 / (0.25 + 0.5) = 0.5, the input
        // bendCurve maps to 0.25. A zero denominator is skipped here.
        if (! std::isfinite (h))
            continue;
        const float cx = W * (twoSided ? 0.5f * h + 0.5f : h);
        const float cy = (1.0f - (twoSided ? 0.5f * u + 0.5f : u)) * H;
        g.fillEllipse (cx - d / 2.0f, cy - d / 2.0f, d, d);
    }
}

void SimpleCurveView::paint (juce::Graphics& g)
{
    const auto area = getLocalBounds().toFloat();
    const float amount = ParameterEdits::plainValue (parameter);

    drawCurve (g, area, amount, 0.5f, true);
    // The live copy is drawn only when it differs from the value being edited.
    if (liveValue != nullptr && livePlainValue != amount)
        drawCurve (g, area, livePlainValue, 0.2f, false);
    if (markerValues != nullptr)
        drawMarkers (g, amount);

    g.setColour (Palette::dimmedIf (juce::Colours::white, dimmed));
    g.drawRect (area, 0.5f * lineWidth());
}

void SimpleCurveView::mouseDown (const juce::MouseEvent& e)
{
    if (e.mods.isRightButtonDown())
        return;

    ParameterEdits::beginTransaction (state);
    // The flag stops a second press without a release from opening a second host gesture; a
    // transaction still begins on every press.
    if (! gestureOpen)
    {
        ParameterEdits::beginGesture (parameter);
        gestureOpen = true;
    }
    pressPosition = e.getPosition();
    valueAtPress = ParameterEdits::plainValue (parameter);
}

void SimpleCurveView::mouseDrag (const juce::MouseEvent& e)
{
    if (e.mods.isRightButtonDown() || ! gestureOpen)
        return;

    const float W = (float) getWidth(), H = (float) getHeight();
    const float halfDiagonal = 0.5f * std::sqrt (W * W + H * H);
    // A zero-sized view has nothing to divide by.
    if (halfDiagonal <= 0.0f)
        return;
    // Movement projected onto the down-right diagonal: in a 200 by 200 view the half diagonal is
    // about 141.4, so dragging 100 right and 100 down adds about 1.0.
    const float d = 0.7071f * (float) (e.x + e.y) - 0.7071f * (float) (pressPosition.x + pressPosition.y);
    ParameterEdits::assignPlainValue (state, parameter, d / halfDiagonal + valueAtPress);
}

void SimpleCurveView::mouseUp (const juce::MouseEvent&)
{
    if (gestureOpen)
    {
        ParameterEdits::endGesture (parameter);
        gestureOpen = false;
    }
}

void SimpleCurveView::mouseDoubleClick (const juce::MouseEvent& e)
{
    if (e.mods.isRightButtonDown())
        return;

    // A complete gesture of its own, independent of any press in progress.
    ParameterEdits::beginGesture (parameter);
    ParameterEdits::assignPlainValue (state, parameter, defaultValue);
    ParameterEdits::endGesture (parameter);
}

void SimpleCurveView::mouseEnter (const juce::MouseEvent&)
{
    hovered = true;
    // Hover changes the main curve's thickness, so the owner must repaint.
    dirty.store (true);
}

void SimpleCurveView::mouseExit (const juce::MouseEvent&)
{
    hovered = false;
    dirty.store (true);
}
