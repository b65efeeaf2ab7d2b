/*
 * Adds a guide grid to the flat table view, cached as a path and dropped together with the other
 * cached paths.
 */
#include "ui/views/TableWaveshaperWindow.h"

#include "ui/graphics/EditorMetrics.h"
#include "ui/views/GuideLines.h"

void TableWaveshaperWindow::clearCachedPaths()
{
    TableCurveWindow::clearCachedPaths();
    guidePath.clear();
}

void TableWaveshaperWindow::drawGuides (juce::Graphics& g)
{
    const float W = (float) getWidth(), H = (float) getHeight();
    centreX = W / 2.0f;
    centreY = H / 2.0f;
    // Guides sit a quarter of the size from the centre: a view 400 wide puts them at 100, 200 and
    // 300.
    leftGuide = centreX - W / 4.0f;
    rightGuide = centreX + W / 4.0f;
    lowerGuide = centreY + H / 4.0f;
    upperGuide = centreY - H / 4.0f;

    if (guidePath.isEmpty())
        addGuideLines (guidePath, { centreX, leftGuide, rightGuide }, { centreY, upperGuide, lowerGuide }, W, H);

    g.setColour (juce::Colours::grey);
    g.strokePath (guidePath, juce::PathStrokeType (0.5f * lineWidth()));
}
