#pragma once

// One page of the editor: its sections in rows, each taking a share of the page's width and
// height in relative units. Every row after the first starts under a section of the row before
// (its `anchor`), at that section's left edge and bottom, so a taller section can stand beside
// the rows placed under its shorter neighbours. The page does not own its sections.

#include <juce_gui_basics/juce_gui_basics.h>

#include <string>
#include <vector>

class Section;

struct PagePlacement
{
    Section* section = nullptr;
    float widthUnits = 1.0f;
    int row = 0;               // the placements of one row follow each other
    float heightUnits = 1.0f;
    int anchor = 0;            // first placement of a later row: the previous row's section it starts under
};

class Page : public juce::Component
{
public:
    // Makes every section a visible child.
    Page (std::vector<PagePlacement> placements, std::string name);

    void resized() override;

    std::vector<PagePlacement> placements;
    std::string name;
    float totalWidthUnits = 0.0f;  // the widest row
    float totalHeightUnits = 0.0f; // the rows' heights, each row as high as its lowest section

    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (Page)
};
