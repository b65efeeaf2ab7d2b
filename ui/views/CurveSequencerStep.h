#pragma once

// One column of the curve sequencer: the step's value as a segment over a filled area, a handle
// on the value, an optional playhead and a flash overlay, with the shape footer below.
//
// Shapes: 0 holds the value; 1 runs straight to `nextValue`; 2 runs from the value up to 1;
// 3 falls from 1 to the value; 4 runs to `nextValue` along a half sine.
//
// The step listens to its value and shape parameters. parameterChanged runs on whichever thread
// changed the parameter and only stores `value`, `shape` and `dirty`; the owner repaints dirty
// steps, tells its delegate and clears the flag from the editor's timer.

#include "engine/parameters/Parameter.h"
#include "ui/graphics/Palette.h"
#include "ui/views/CurveSequencerStepDelegate.h"
#include "ui/views/CurveSequencerStepFooter.h"
#include "ui/views/ParameterRangeInfo.h"

#include <juce_audio_processors/juce_audio_processors.h>

#include <atomic>
#include <cstdint>
#include <memory>

class CurveSequencerStep : public juce::Component,
                           public juce::AudioProcessorValueTreeState::Listener
{
public:
    // The shape parameter may be null (steps without shapes).
    CurveSequencerStep (int index, Parameter* valueParameter, Parameter* shapeParameter);
    ~CurveSequencerStep() override;

    // Message thread: binds the step to the state's host parameters, listens to both IDs, takes
    // their current values and marks the step dirty.
    void attach (juce::AudioProcessorValueTreeState& state);

    void parameterChanged (const juce::String& parameterID, float newValue) override;

    void paint (juce::Graphics&) override;
    void resized() override;

    // The segment from the left edge to the right edge of the value area, for the current
    // value, next value and shape.
    juce::Path makeCurve (float width, float valueHeight) const;

    float valueAreaFraction = 0.88f;
    CurveSequencerStepDelegate* delegate = nullptr;
    juce::AudioProcessorValueTreeState* state = nullptr;
    std::unique_ptr<ParameterRangeInfo> valueRange;
    std::unique_ptr<ParameterRangeInfo> shapeRange;
    // Any kind of host parameter: shapes are usually integer parameters.
    juce::RangedAudioParameter* valueHostParameter = nullptr;
    juce::RangedAudioParameter* shapeHostParameter = nullptr;
    std::unique_ptr<CurveSequencerStepFooter> footer;
    float baseline = 0.0f;
    std::atomic<float> value { 0.5f };
    float handleLength = 0.0f;
    float nextValue = 0.5f;
    float rangeStart = 0.0f;
    float rangeEnd = 1.0f;
    std::atomic<int32_t> shape { 0 };
    Parameter* valueParameter = nullptr;
    Parameter* shapeParameter = nullptr;
    float playPosition = -1.0f;
    float playValue = -1.0f;
    std::atomic<bool> dirty { false };
    const int32_t index;
    bool disabled = false;
    juce::Colour colour { Palette::accent };
    bool flashing = false;
    juce::Rectangle<float> bounds;
    int32_t flashCounter = 0;
    float flashAlpha = 0.0f;
    float flashLength = 0.0f;

private:
    void drawCurve (juce::Graphics&);
    void drawHandle (juce::Graphics&);
    void setShape (int newShape);

    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (CurveSequencerStep)
};
