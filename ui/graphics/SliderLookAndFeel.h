#pragma once

// Faders and knobs. A fader is a gradient bar from the start of its track to the thumb, outlined,
// with the value text riding just before the thumb (or after it where there is no room); a bipolar
// fader fills from its centre and shows a centre bar instead of text. A knob is a ring whose gap
// and pointer dot turn to the value, around the value text or a small icon (`iconKind`). While
// the engine modulates the parameter (`showLiveValue`), a darker strip (fader) or arc (knob) runs
// from the set value to the live one; a dimmed control shows none.
//
// The three paths are cached between paints and rebuilt when the value or the bounds change, or
// when the owner empties them after a new live value. Keep one look-and-feel per slider.

#include "ui/graphics/CommonLookAndFeel.h"

#include <string>
#include <vector>

class SliderLookAndFeel : public CommonLookAndFeel
{
public:
    SliderLookAndFeel() = default;
    ~SliderLookAndFeel() override = default;

    juce::String fixedText;              // shown instead of the value when not empty
    std::vector<std::string> valueLabels; // one label per whole value
    bool showIcon = false;               // a knob shows its icon instead of the value text
    bool bipolar = false;                // a horizontal fader fills from its centre
    std::string iconKind;                // "doublefilter", "shape", "warmth" or "waveform[|codes...]"
    float cachedValue = 0.0f;            // the value the paths were built for
    bool showLiveValue = false;
    float liveValue = 0.0f;              // the live value as a proportion 0..1 of the range
    int cachedBounds[4] = { 0, 0, 0, 0 }; // x, y, width, height the paths were built for
    juce::Path valuePath, iconPath, livePath;

    // The slider fills its whole component; there is no text box.
    static juce::Slider::SliderLayout fullAreaLayout (juce::Slider&);

    void drawLinearSlider (juce::Graphics&, int x, int y, int width, int height, float sliderPos, float minSliderPos,
                           float maxSliderPos, juce::Slider::SliderStyle, juce::Slider&) override;
    void drawRotarySlider (juce::Graphics&, int x, int y, int width, int height, float sliderPosProportional,
                           float rotaryStartAngle, float rotaryEndAngle, juce::Slider&) override;
    juce::Slider::SliderLayout getSliderLayout (juce::Slider& slider) override { return fullAreaLayout (slider); }

    // fixedText; else the label of the whole value (the index kept inside the list); else, with no
    // labels, the parameter's own text of the value; else nothing.
    std::string displayText (juce::Slider&) const;

    void drawKnobIcon (juce::Graphics&, int x, int y, int width, int height, juce::Slider&);

    // A waveform that morphs through the listed shapes (0 cos, 1 sin, 2 tri, 3 saw, 4 sqr) as the
    // value goes from 0 to 1; with `duty`, the last 1 / (n + 1) of the travel narrows the square.
    void buildWaveformIcon (float width, float height, juce::Slider&, const std::vector<int>& codes, bool duty);

private:
    void refreshCache (juce::Slider&, int x, int y, int width, int height);
    bool drawsLiveValue() const;
};
