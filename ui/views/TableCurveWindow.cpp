/*
 * Draws a table of curves at an interpolated row position, alone or over a stack of rows, and maps
 * pointer presses to two parameters. refresh, run from the owner's timer, compares the shared
 * values with what was last drawn and clears the cached paths that are stale. paint then rebuilds
 * only the paths that are empty.
 */
#include "ui/views/TableCurveWindow.h"

#include "ui/graphics/EditorMetrics.h"
#include "ui/views/ParameterEdits.h"

#include <cmath>

TableCurveWindow::TableCurveWindow (std::size_t maximumCurves, bool stacked)
    : maxCurves (maximumCurves), threeD (stacked)
{
}

bool TableCurveWindow::refresh()
{
    bool changed = false;

    // exchange consumes the flag, so each table change is applied once. The row count is taken as
    // at least 1, and the stack shows no more than maxCurves rows.
    if (tableChanged != nullptr && tableChanged->exchange (false))
    {
        clearCachedPaths();
        const int sourceRows = rowCountSource != nullptr ? rowCountSource->load() : 1;
        rows = (std::size_t) std::max (sourceRows, 1);
        curveCount = std::min (rows, maxCurves);
        changed = true;
    }

    if (positionValue != nullptr)
    {
        const float value = positionValue->load (std::memory_order_relaxed);
        if (value != position)
        {
            // A moved position affects only the current curve; the stack stays cached.
            curvePath.clear();
            position = value;
            changed = true;
        }
    }

    if (secondValue != nullptr)
    {
        const float value = secondValue->load (std::memory_order_relaxed);
        if (value != secondShown)
        {
            clearCachedPaths();
            secondShown = value;
            changed = true;
        }
    }

    if (takeResetRequest())
    {
        clearCachedPaths();
        changed = true;
    }

    if (changed)
        repaint();
    return changed;
}

void TableCurveWindow::clearCachedPaths()
{
    stackPath.clear();
    curvePath.clear();
}

juce::Point<float> TableCurveWindow::curvePoint (float u, float s, float m) const
{
    const float W = (float) getWidth(), H = (float) getHeight();
    // Flat: sample 1 lies at 0.05 of the height and -1 at 0.95. Stacked with 5 curves: layer 1
    // puts a row's zero at 6/7 of the height and layer 0 at 1/7, and one unit of sample spans
    // 0.076 of the height.
    if (! threeD)
        return { u * W, (0.5f - 0.45f * s) * H };
    const float K = (float) curveCount;
    return { u * W, ((K * m + 1.0f) / (K + 2.0f) - 0.38f * s / K) * H };
}

void TableCurveWindow::addTableCurve (float x, juce::Path& path) const
{
    if (table == nullptr || rows == 0 || rowLength == 0)
        return;

    // The live position may be anything the engine wrote: rows outside the table do not exist.
    x = std::isfinite (x) ? juce::jlimit (0.0f, 1.0f, x) : 0.0f;

    const std::size_t R = rows, N = rowLength;
    // Example: 5 rows at x 0.6 give xr 2.4, so rows 2 and 3 are mixed 0.6 to 0.4 on layer 1 - 2.4
    // / 4 = 0.4. A single row sits on the middle layer 0.5.
    const float xr = (float) (R - 1) * x;
    const std::size_t f = std::min ((std::size_t) std::floor (xr), R - 1);
    const std::size_t g = std::min ((std::size_t) std::ceil (xr), R - 1);
    const float d = xr - (float) f;
    const float m = R == 1 ? 0.5f : 1.0f - xr / (float) (R - 1);

    const auto sample = [&] (std::size_t i) { return (1.0f - d) * table[f * N + i] + d * table[g * N + i]; };

    path.startNewSubPath (curvePoint (0.0f, sample (0), m));
    // Points sit at i / N of the width, so the last one is at (N - 1) / N.
    for (std::size_t i = 1; i < N; ++i)
        path.lineTo (curvePoint ((float) i / (float) N, sample (i), m));
}

void TableCurveWindow::paint (juce::Graphics& g)
{
    const float W = (float) getWidth(), H = (float) getHeight();

    if (threeD)
    {
        if (stackPath.isEmpty())
        {
            const std::size_t K = curveCount;
            // 5 curves take positions 0, 0.25, 0.5, 0.75 and 1. A single curve takes only 0, so
            // its step is never used.
            const float step = K == 1 ? 2.0f : 1.0f / (float) (K - 1);
            for (std::size_t j = 0; j < K; ++j)
                addTableCurve ((float) j * step, stackPath);
        }
        g.setColour (colour);
        g.strokePath (stackPath, juce::PathStrokeType (lineWidth(), juce::PathStrokeType::mitered, juce::PathStrokeType::butt));
    }
    else
    {
        drawGuides (g);
    }

    // In stacked mode the current row is drawn on its own layer among the stack.
    if (curvePath.isEmpty())
        addTableCurve (position, curvePath);
    g.setColour (juce::Colours::white);
    g.strokePath (curvePath, juce::PathStrokeType (1.5f * lineWidth()));

    g.drawRect (juce::Rectangle<float> (0.0f, 0.0f, W, H), 0.5f * lineWidth());
}

void TableCurveWindow::resized()
{
    // The call is virtual, so a subclass's cached paths are dropped as well.
    clearCachedPaths();
}

void TableCurveWindow::setParametersFromPointer (const juce::MouseEvent& e)
{
    // The top edge gives height 100 and the bottom 0. In a 400-wide view, x 300 gives width 300 *
    // 200 / 400 - 100 = 50.
    if (heightParameter != nullptr)
        ParameterEdits::assignPlainValue (state, heightParameter, (1.0f - (float) e.y / (float) getHeight()) * 100.0f);
    if (widthParameter != nullptr)
        ParameterEdits::assignPlainValue (state, widthParameter, (float) e.x * 200.0f / (float) getWidth() - 100.0f);
}

void TableCurveWindow::mouseDown (const juce::MouseEvent& e)
{
    if (e.mods.isRightButtonDown())
        return;
    ParameterEdits::beginTransaction (state);
    gesture.begin ({ heightParameter, widthParameter });
    setParametersFromPointer (e);
}

void TableCurveWindow::mouseDrag (const juce::MouseEvent& e)
{
    if (! e.mods.isRightButtonDown())
        setParametersFromPointer (e);
}

void TableCurveWindow::mouseUp (const juce::MouseEvent&)
{
    gesture.end();
}
