/*
 * Builds the wavetable panel on the shared table-curve panel with its own window and layout
 * fractions. Dimming is extended from the title to the toggle, the window and both faders.
 */
#include "ui/controls/WavetableViewContainer.h"

WavetableViewContainer::WavetableViewContainer (Parameter* primary, Parameter* second, std::string titleText)
    : TableCurvePanel (primary, second, std::move (titleText), std::make_unique<WavetableWindow>(), true, 0.11f, 0.09f)
{
    addChildren();
}

void WavetableViewContainer::setDimmed (bool shouldBeDimmed)
{
    UIContainer::setDimmed (shouldBeDimmed);
    toggleLookAndFeel.dimmed = shouldBeDimmed;
    // The look-and-feel flag is a plain field, so the toggle is repainted to show the change now.
    toggle->repaint();
    wavetable().setDimmed (shouldBeDimmed);
    primarySlider->setDimmed (shouldBeDimmed);
    secondarySlider->setDimmed (shouldBeDimmed);
}
