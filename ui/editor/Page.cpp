/*
 * Positions a page's sections by relative units. The constructor adds the sections as children and
 * totals the units: the widest row's width, and the sum of every row's smallest height. resized()
 * then walks the placements in order and starts each new row at the left edge and bottom of the
 * section its anchor names in the row before.
 */
#include "ui/editor/Page.h"

#include "ui/editor/Section.h"

#include <algorithm>
#include <map>

Page::Page (std::vector<PagePlacement> pagePlacements, std::string pageName)
    : placements (std::move (pagePlacements)), name (std::move (pageName))
{
    std::map<int, float> rowWidths, rowHeights;
    for (const auto& placement : placements)
    {
        if (placement.section != nullptr)
            addAndMakeVisible (placement.section);

        // The widths of one row add up; the widest row later sets the scale for every row.
        rowWidths[placement.row] += placement.widthUnits;
        // The smallest height of the row: a taller section reaches down beside the next rows.
        const auto height = rowHeights.find (placement.row);
        if (height == rowHeights.end())
            rowHeights[placement.row] = placement.heightUnits;
        else
            height->second = std::min (height->second, placement.heightUnits);
    }

    for (const auto& [row, width] : rowWidths)
        totalWidthUnits = std::max (totalWidthUnits, width);
    // A row counts only its shortest section, so a taller section adds no height of its own to the
    // page.
    for (const auto& [row, height] : rowHeights)
        totalHeightUnits += height;
}

void Page::resized()
{
    // With no placements both totals stay 0, and the divisions below would have no scale.
    if (totalWidthUnits <= 0.0f || totalHeightUnits <= 0.0f)
        return;

    const float W = (float) getWidth();
    const float H = (float) getHeight();
    float x = 0.0f, y = 0.0f;
    int currentRow = 0;
    std::vector<float> leftEdges, bottoms;

    for (const auto& placement : placements)
    {
        // A new row is detected by its row number changing, so the placements of one row must
        // follow one another.
        if (placement.row != currentRow)
        {
            // A negative anchor is treated as 0. An anchor past the previous row's end starts the
            // row at x 0 and keeps the current y.
            const auto anchor = (size_t) std::max (0, placement.anchor);
            jassert (anchor < leftEdges.size()); // an anchor names a section of the previous row
            x = anchor < leftEdges.size() ? leftEdges[anchor] : 0.0f;
            y = anchor < bottoms.size() ? bottoms[anchor] : y;
            currentRow = placement.row;
            leftEdges.clear();
            bottoms.clear();
        }

        // For example, on a 540-pixel page with two rows of height 1, totalHeightUnits is 2 and
        // each section is 270 pixels high.
        const float h = H * placement.heightUnits / totalHeightUnits;
        const float w = W * placement.widthUnits / totalWidthUnits;
        if (placement.section != nullptr)
            placement.section->setBounds ((int) x, (int) y, (int) w, (int) h);

        // These are recorded so that the next row's anchor can find this section's left edge and
        // bottom.
        leftEdges.push_back (x);
        bottoms.push_back (y + h);
        x += w;
    }
}
