#pragma once

// A wavetable: six of its waves stacked (the current one in white), or the current wave alone.
// The owner's dimmed flag is kept for it; the drawing does not change with it.

#include "ui/views/TableCurveWindow.h"

class WavetableWindow : public TableCurveWindow
{
public:
    WavetableWindow() : TableCurveWindow (6, true) {}

    void setDimmed (bool shouldBeDimmed) noexcept { dimmed = shouldBeDimmed; }

    bool dimmed = false;

    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (WavetableWindow)
};
