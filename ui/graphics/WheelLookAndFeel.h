#pragma once

// The pitch and modulation wheels beside the on-screen keyboard: a faint accent track with a
// darker accent thumb a fifth of its height, for vertical sliders from 0 to 1.

#include <juce_gui_basics/juce_gui_basics.h>

class WheelLookAndFeel : public juce::LookAndFeel_V4
{
public:
    WheelLookAndFeel();

    void drawLinearSlider (juce::Graphics&, int x, int y, int width, int height, float sliderPos, float minSliderPos,
                           float maxSliderPos, juce::Slider::SliderStyle, juce::Slider&) override;
    juce::Slider::SliderLayout getSliderLayout (juce::Slider&) override;
};
