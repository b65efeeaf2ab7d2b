#pragma once

// The transfer curve of a compressor with one threshold, a soft knee, a slope above the threshold
// and makeup gain, over input and output levels of -60..0 dB, with the input level shading the
// area under the curve from the left. A diagonal drag edits two parameters: up and to the right
// raises the first, down and to the right the second.
//
// The owning control sets the state, the two host parameters and five live values (threshold dB,
// slope, knee dB, input level in dB + 100, makeup dB); refresh() on the message thread copies the
// live values that moved into the shown ones and repaints.

#include "ui/views/HostGesture.h"
#include "ui/views/UIView.h"

#include <juce_audio_processors/juce_audio_processors.h>

#include <array>
#include <atomic>

class CompressorWindow : public UIView
{
public:
    CompressorWindow() = default;
    ~CompressorWindow() override = default;

    void setLiveValues (const std::atomic<float>* firstOfFive) noexcept;
    // Message thread: copies live values that differ from the shown ones; repaints when any did.
    bool refresh();

    // The transfer curve from (0, H - makeup) to the right edge, before it is closed.
    juce::Path makeCurve (float width, float height) const;

    void paint (juce::Graphics&) override;
    void mouseDown (const juce::MouseEvent&) override;
    void mouseDrag (const juce::MouseEvent&) override;
    void mouseUp (const juce::MouseEvent&) override;

    juce::AudioProcessorValueTreeState* state = nullptr;
    std::array<const std::atomic<float>*, 5> liveValues {};
    juce::AudioParameterFloat* firstParameter = nullptr;
    juce::AudioParameterFloat* secondParameter = nullptr;
    float threshold = 0.0f, slope = 0.0f, knee = 0.0f, level = 0.0f, makeup = 0.0f;
    juce::Point<float> pressPosition;
    float firstAtPress = 0.0f, secondAtPress = 1.0f;

private:
    HostGesture gesture;

    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (CompressorWindow)
};
