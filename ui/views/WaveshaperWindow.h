#pragma once

// The transfer curve of a waveshaper, one of twelve curve types, over inputs and outputs of
// -zoom..zoom with guides at 0 and +-1, a white line at the output level, and an optional sine
// fold added to the output. A drag edits two parameters: vertically the first (one output unit
// of travel is 100), horizontally the second (one input unit is 1).
//
// It draws with its own curveDimmed and curveColour, which the owning control writes, rather than
// the base's dimmed flag and accent colour.

#include "engine/parameters/ParameterBase.h"
#include "ui/views/HostGesture.h"
#include "ui/views/UIView.h"

#include <juce_audio_processors/juce_audio_processors.h>

class WaveshaperWindow : public UIView
{
public:
    WaveshaperWindow() = default;
    ~WaveshaperWindow() override = default;

    // The output of curve type 0..11 for input x; finite for every input and amount.
    static float curveOutput (int type, float x, float amount);

    juce::Path buildCurve() const;

    void paint (juce::Graphics&) override;
    void resized() override;
    void mouseDown (const juce::MouseEvent&) override;
    void mouseDrag (const juce::MouseEvent&) override;
    void mouseUp (const juce::MouseEvent&) override;

    juce::AudioProcessorValueTreeState* state = nullptr;
    bool curveDimmed = false;
    juce::Colour curveColour { 0xff00b8f8 };
    ParameterBase* firstParameter = nullptr;
    ParameterBase* secondParameter = nullptr;
    juce::AudioParameterFloat* firstHostParameter = nullptr;
    juce::AudioParameterFloat* secondHostParameter = nullptr;
    juce::int32 curveType = 0;
    float levelLine = 0.0f;
    float amount = 1.0f;
    float foldDepth = 0.0f;
    float foldRate = 0.0f;
    float zoom = 1.6f;
    float centreX = 0.0f, centreY = 0.0f;
    float leftGuide = 0.0f, rightGuide = 0.0f, lowerGuide = 0.0f, upperGuide = 0.0f;
    juce::Path guidePath, levelPath, curvePath;
    juce::Point<int> pressPosition;
    float firstAtPress = 0.0f, secondAtPress = 0.0f;

private:
    HostGesture gesture;

    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (WaveshaperWindow)
};
