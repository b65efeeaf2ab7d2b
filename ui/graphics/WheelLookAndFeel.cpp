/*
 * Paints each wheel as a faint rounded accent track with a darker rounded thumb placed from the
 * slider's value, ignoring the position arguments the slider passes. Its layout is the same
 * whole-component one the other sliders use.
 */
#include "ui/graphics/WheelLookAndFeel.h"

#include "ui/graphics/EmbeddedFonts.h"
#include "ui/graphics/Palette.h"
#include "ui/graphics/SliderLookAndFeel.h"

WheelLookAndFeel::WheelLookAndFeel()
{
    setDefaultSansSerifTypeface (EmbeddedFonts::oswaldLight());
}

void WheelLookAndFeel::drawLinearSlider (juce::Graphics& g, int, int, int width, int height, float, float, float,
                                         juce::Slider::SliderStyle, juce::Slider& slider)
{
    const auto w = (float) width, h = (float) height;
    g.setColour (Palette::accent.withAlpha ((juce::uint8) 0x33));
    g.fillRoundedRectangle (0.0f, 0.0f, w, h, 2.0f);

    const float thumbHeight = 2.0f * 0.1f * h;
    // The thumb travels the track minus its own height: value 1 puts it at the top, 0 at the
    // bottom.
    const auto y = (float) ((1.0 - slider.getValue()) * (h - thumbHeight));
    g.setColour (Palette::accent.darker (0.1f));
    g.fillRoundedRectangle (0.0f, y, w, thumbHeight, 2.0f);
}

juce::Slider::SliderLayout WheelLookAndFeel::getSliderLayout (juce::Slider& slider)
{
    return SliderLookAndFeel::fullAreaLayout (slider);
}
