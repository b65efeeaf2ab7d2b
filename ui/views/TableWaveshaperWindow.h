#pragma once

// A table of shaping curves: the current row over a guide grid (centre cross and the lines a
// quarter of the size from it), or five rows stacked. Its data source may also ask for the
// curves to be drawn again (resetRequest).

#include "ui/views/TableCurveWindow.h"

class TableWaveshaperWindow : public TableCurveWindow
{
public:
    TableWaveshaperWindow() : TableCurveWindow (5, false) {}

    std::atomic<bool>* resetRequest = nullptr;
    juce::Path guidePath;
    float centreX = 0.0f, centreY = 0.0f;
    float leftGuide = 0.0f, rightGuide = 0.0f, lowerGuide = 0.0f, upperGuide = 0.0f;

protected:
    bool takeResetRequest() override { return resetRequest != nullptr && resetRequest->exchange (false); }
    void clearCachedPaths() override;
    void drawGuides (juce::Graphics&) override;

    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (TableWaveshaperWindow)
};
