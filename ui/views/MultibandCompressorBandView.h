#pragma once

// One band of a multiband dynamics processor: its high threshold (shading above it) and low
// threshold (shading below it) over -60..0 dB, optional ratio lines that crowd towards the
// threshold as the ratio grows, a level bar with a peak marker, and hover highlighting of the
// threshold a press would take. A press near one threshold drags it; a press between them drags
// both; the high threshold never goes below the low one.
//
// The owning control builds the view with pointers to five flags it holds, read at every paint:
// bypassed, faded, thresholds shown, sides shown (two flags: high, low) and ratio lines shown (only
// with ratio parameters). It writes markerLevel and barLevel from its live values and repaints.

#include "ui/views/DecibelAxes.h"
#include "ui/views/HostGesture.h"
#include "ui/views/UIView.h"

#include <juce_audio_processors/juce_audio_processors.h>

#include <vector>

class MultibandCompressorBandView : public UIView
{
public:
    MultibandCompressorBandView (const bool* bypassed, const bool* faded, const bool* thresholdsShown,
                                 const bool* sidesShown, const bool* ratioLinesShown);
    ~MultibandCompressorBandView() override = default;

    enum class Region
    {
        high,
        low,
        between
    };

    // Which threshold a press at this height (pixels from the top) takes.
    Region regionAt (float y) const;

    void paint (juce::Graphics&) override;
    void mouseMove (const juce::MouseEvent&) override;
    void mouseExit (const juce::MouseEvent&) override;
    void mouseDown (const juce::MouseEvent&) override;
    void mouseDrag (const juce::MouseEvent&) override;
    void mouseUp (const juce::MouseEvent&) override;

    float markerLevel = 0.0f, barLevel = 0.0f;
    juce::AudioProcessorValueTreeState* state = nullptr;
    juce::AudioParameterFloat* lowParameter = nullptr;
    juce::AudioParameterFloat* highParameter = nullptr;
    juce::AudioParameterFloat* lowRatioParameter = nullptr;
    juce::AudioParameterFloat* highRatioParameter = nullptr;
    float fillAlpha = 0.4f, fadedFillAlpha = 0.1f;
    juce::Colour barColour { 0xff54bd61 };
    juce::Colour bypassedBarColour { juce::Colour (0xffeee2df).darker (0.4f) };
    juce::Colour highFillColour, lowFillColour;
    const bool* bypassed;
    const bool* thresholdsShown;
    const bool* sidesShown; // two flags: the high side, the low side
    const bool* faded;
    const bool* ratioLinesShown;
    float ratioLineCount = 8.0f;
    float range = 60.0f;
    std::vector<DecibelAxes::ThresholdDrag> drags;
    float pressHeight = 0.0f;
    bool hoverHigh = false, hoverLow = false;

private:
    void drawSide (juce::Graphics&, bool high, float width, float height);

    HostGesture gesture;

    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (MultibandCompressorBandView)
};
