#pragma once

// A table waveshaper panel (container type 27): the current shaping curve over a guide grid (2D,
// as it starts) or five rows stacked (3D), with the position fader at the right, a second fader
// below, the 3D / 2D toggle and, in the upper left corner, an "Asym" / "Sym" switch for a third
// parameter. Dimming changes only the panel's own state.

#include "ui/controls/OnOffContainer.h"
#include "ui/controls/TableCurvePanel.h"
#include "ui/views/TableWaveshaperWindow.h"

class TableWaveshaperViewContainer : public TableCurvePanel
{
public:
    TableWaveshaperViewContainer (Parameter* primary, Parameter* second, Parameter* switchParameter, std::string title);
    ~TableWaveshaperViewContainer() override;

    void resized() override;
    void attach (juce::AudioProcessorValueTreeState& state) override;
    void setAccentColour (juce::Colour colour) override;
    void refresh() override;

    TableWaveshaperWindow& shaper() { return static_cast<TableWaveshaperWindow&> (*window); }

    std::unique_ptr<OnOffContainer> symmetrySwitch;

    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (TableWaveshaperViewContainer)
};
