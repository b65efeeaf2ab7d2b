/*
 * Builds a knob block that draws a waveform icon of the given kind in place of the value text, and
 * can be dragged horizontally or vertically.
 */
#include "ui/controls/WaveformKnobContainer.h"

WaveformKnobContainer::WaveformKnobContainer (Parameter* boundParameter, std::string titleText, std::string waveformKind)
    : KnobContainer (boundParameter, std::move (titleText), {})
{
    lookAndFeel.showIcon = true;
    lookAndFeel.iconKind = std::move (waveformKind);
    slider->setSliderStyle (juce::Slider::RotaryHorizontalVerticalDrag);
}
