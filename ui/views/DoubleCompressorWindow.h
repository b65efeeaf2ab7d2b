#pragma once

// The transfer curve of a dynamics processor with a high threshold that compresses above it and a
// low threshold that expands below it (the low one may be switched off), with soft knees that
// never cross and the input level shading the area under the curve. A vertical drag moves both
// thresholds together; the high one never goes below the low one.
//
// The owning control sets the state, the two threshold parameters, the live input level and the
// slope, knee and low-switch inputs; refresh() on the message thread copies what changed into the
// shown values and repaints.

#include "ui/views/DecibelAxes.h"
#include "ui/views/HostGesture.h"
#include "ui/views/UIView.h"

#include <juce_audio_processors/juce_audio_processors.h>

#include <atomic>
#include <vector>

class DoubleCompressorWindow : public UIView
{
public:
    DoubleCompressorWindow() = default;
    ~DoubleCompressorWindow() override = default;

    // Message thread: copies the thresholds, the inputs and the live level into the shown values
    // where they differ; repaints when any did (or when `dirty` was set).
    bool refresh();

    juce::Path makeCurve (float width, float height);

    void paint (juce::Graphics&) override;
    void mouseDown (const juce::MouseEvent&) override;
    void mouseDrag (const juce::MouseEvent&) override;
    void mouseUp (const juce::MouseEvent&) override;

    juce::AudioProcessorValueTreeState* state = nullptr;
    juce::AudioParameterFloat* highParameter = nullptr;
    juce::AudioParameterFloat* lowParameter = nullptr;
    const std::atomic<float>* levelValue = nullptr;
    float highSlopeInput = 0.5f, lowSlopeInput = 2.0f;
    float highThreshold = 0.0f, highSlope = 0.5f, lowThreshold = 0.0f, lowSlope = 2.0f;
    bool dirty = false;
    const bool* levelShown = &shownByDefault;
    float knee = 4.0f, kneeInput = 4.0f;
    bool lowEnabled = true, lowEnabledInput = true;
    float level = 0.0f;
    float range = 60.0f;
    std::vector<DecibelAxes::ThresholdDrag> drags;
    float pressHeight = 0.0f;

private:
    static constexpr bool shownByDefault = true;

    HostGesture gesture;

    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (DoubleCompressorWindow)
};
