#pragma once

// A bend curve: the input 0..1 (or -1..1 when bipolar) against its output, bent by the amount
// parameter (0 draws the diagonal; positive amounts bend it below, negative above). A fainter
// second curve shows the engine's live amount, dots mark live positions on the curve.
// Dragging towards the lower right raises the amount by 1 per half diagonal; a double click
// restores the default.
//
// The owner repaints when `dirty` is set and clears it; a parameter listener may set `dirty` and
// `bipolar` from any thread.

#include "ui/views/UIView.h"

#include <juce_audio_processors/juce_audio_processors.h>

#include <atomic>
#include <cstdint>

class SimpleCurveView : public UIView
{
public:
    SimpleCurveView() = default;

    // The curve's output for input h (-1..1) and amount x; always finite, F(-1) = -1, F(1) = 1.
    static float bendCurve (float h, float amount) noexcept;

    void paint (juce::Graphics&) override;
    void mouseDown (const juce::MouseEvent&) override;
    void mouseDrag (const juce::MouseEvent&) override;
    void mouseUp (const juce::MouseEvent&) override;
    void mouseDoubleClick (const juce::MouseEvent&) override;
    void mouseEnter (const juce::MouseEvent&) override;
    void mouseExit (const juce::MouseEvent&) override;

    juce::Path makeCurve (juce::Rectangle<float> area, float amount) const;

    juce::AudioProcessorValueTreeState* state = nullptr;
    juce::RangedAudioParameter* parameter = nullptr;
    float defaultValue = 0.0f;
    const std::atomic<float>* liveValue = nullptr;
    const std::atomic<float>* markerValues = nullptr;
    int32_t markerCount = 1;
    std::atomic<bool> dirty { true };
    std::atomic<bool> bipolar { false };
    float lastLiveValue = 0.0f;
    float livePlainValue = 0.0f;
    float markers[16] = {};
    juce::Point<int> pressPosition;
    float valueAtPress = 0.0f;
    bool hovered = false;

private:
    void drawCurve (juce::Graphics&, juce::Rectangle<float> area, float amount, float alpha, bool emphasised);
    void drawMarkers (juce::Graphics&, float amount);

    bool gestureOpen = false;

    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (SimpleCurveView)
};
