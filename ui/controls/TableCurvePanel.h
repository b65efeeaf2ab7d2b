#pragma once

// What the wavetable and table-waveshaper panels share: a table display with a vertical fader
// for the primary parameter (the position in the table) at its right, a horizontal fader for the
// second parameter below it, and a "3D" / "2D" toggle in the corner between them that switches
// the display between a stack of rows and the current row alone. The panel shows no title of its
// own; a right click anywhere in it opens the control editor for its two parameters.
//
// refresh() (editor timer, message thread) moves changed live values and table changes into the
// display, which rebuilds only what they touch.

#include "ui/controls/LeftClickOnly.h"
#include "ui/controls/SliderContainer.h"
#include "ui/graphics/ButtonLookAndFeel.h"
#include "ui/views/TableCurveWindow.h"

#include <memory>

class TableCurvePanel : public UIContainer
{
public:
    ~TableCurvePanel() override;

    void mouseDown (const juce::MouseEvent& e) override;
    void resized() override;
    void attach (juce::AudioProcessorValueTreeState& state) override;
    void setAccentColour (juce::Colour colour) override;
    void refresh() override;

    // The toggle's click: stacked rows while it is on, the current row alone while off.
    void onToggleClicked();

    std::unique_ptr<LeftClickOnly<juce::ToggleButton>> toggle;
    ButtonLookAndFeel toggleLookAndFeel;
    std::unique_ptr<TableCurveWindow> window;
    std::unique_ptr<SliderContainer> primarySlider;
    std::unique_ptr<SliderContainer> secondarySlider;
    Parameter* primaryParameter = nullptr;
    Parameter* secondaryParameter = nullptr;

protected:
    // sideColumn and bottomRow are the faders' widths as fractions of the panel's inner width.
    TableCurvePanel (Parameter* primary, Parameter* second, std::string title, std::unique_ptr<TableCurveWindow> display,
                     bool startsStacked, float sideColumn, float bottomRow);

    // Adds the children in their stacking order; subclasses add theirs after.
    void addChildren();

    const float sideColumn, bottomRow;

    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (TableCurvePanel)
};
