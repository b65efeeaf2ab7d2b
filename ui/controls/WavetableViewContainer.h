#pragma once

// A wavetable panel (container type 26): the table's waves stacked in 3D (six at most, the
// current one on top) or the current wave alone, with its position fader at the right, a second
// fader below and the 3D / 2D toggle, which starts on 3D. Dimming dims everything in it.

#include "ui/controls/TableCurvePanel.h"
#include "ui/views/WavetableWindow.h"

class WavetableViewContainer : public TableCurvePanel
{
public:
    WavetableViewContainer (Parameter* primary, Parameter* second, std::string title);

    void setDimmed (bool shouldBeDimmed) override;

    WavetableWindow& wavetable() { return static_cast<WavetableWindow&> (*window); }

    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (WavetableViewContainer)
};
