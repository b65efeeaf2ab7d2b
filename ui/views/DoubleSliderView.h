#pragma once

// A band splitter: two crossover frequencies drawn as two handles that divide the view into three
// coloured bands. A press near a handle jumps it to the pointer; a press between the handles (more
// than 0.05 of the width from both) moves both by the pointer's travel. Positions are on the note
// scale of each parameter's range, so an octave takes the same width everywhere.
//
// The owning control hands over the two ranges (the view keeps them), the descriptors, the host
// parameters and the state; its parameter listener calls setPositionFromFrequency and markDirty
// (any thread: they only store into atomics), and its refresh calls repaintIfDirty on the
// message thread.

#include "engine/parameters/Parameter.h"
#include "ui/views/ParameterRangeInfo.h"
#include "ui/views/HostGesture.h"
#include "ui/views/UIView.h"

#include <juce_audio_processors/juce_audio_processors.h>

#include <atomic>
#include <memory>
#include <vector>

class DoubleSliderView : public UIView
{
public:
    enum DragMode : juce::int64
    {
        dragLow = 0,
        dragHigh,
        dragBoth,
        noDrag
    };

    DoubleSliderView();
    ~DoubleSliderView() override = default;

    void setLowRange (ParameterRangeInfo* range) { lowRange.reset (range); }
    void setHighRange (ParameterRangeInfo* range) { highRange.reset (range); }
    void setLowDescriptor (Parameter* p) noexcept { lowDescriptor = p; }
    void setHighDescriptor (Parameter* p) noexcept { highDescriptor = p; }
    void setLowParameter (juce::RangedAudioParameter* p) noexcept { lowParameter = p; }
    void setHighParameter (juce::RangedAudioParameter* p) noexcept { highParameter = p; }
    void setValueTreeState (juce::AudioProcessorValueTreeState* s) noexcept { state = s; }
    // At least three colours: left, middle and right band.
    void setBandColours (std::vector<juce::uint32> colours) { bandColours = std::move (colours); }

    // The note-scale position (0..1) of a frequency inside the range.
    static void frequencyToPosition (float frequency, float* position, const ParameterRangeInfo* range);

    // Any thread: the handle of the parameter with this ID takes the frequency's position.
    void setPositionFromFrequency (const juce::String& parameterID, float frequency);
    void markDirty() noexcept { dirty.store (true, std::memory_order_release); }
    // Message thread: repaints when marked dirty, and clears the mark.
    void repaintIfDirty();

    void paint (juce::Graphics&) override;
    void resized() override;
    void mouseDown (const juce::MouseEvent&) override;
    void mouseDrag (const juce::MouseEvent&) override;
    void mouseUp (const juce::MouseEvent&) override;

    std::unique_ptr<ParameterRangeInfo> lowRange, highRange;
    juce::RangedAudioParameter* lowParameter = nullptr;
    juce::RangedAudioParameter* highParameter = nullptr;
    std::atomic<float> lowPosition { 0.0f }, highPosition { 0.0f };
    float pressPosition = 0.0f;
    float startLow = 0.0f, startHigh = 0.0f;
    juce::AudioProcessorValueTreeState* state = nullptr;
    Parameter* lowDescriptor = nullptr;
    Parameter* highDescriptor = nullptr;
    juce::int64 dragMode = noDrag;
    std::atomic<bool> dirty { false };
    std::vector<juce::uint32> bandColours { 0xff54bd61, 0xff00b8f8, 0xffff6759 };
    juce::Label lowLabel, highLabel;

private:
    void setFrequencyFromPosition (float position, juce::RangedAudioParameter* parameter, const ParameterRangeInfo* range);
    void dragTo (const juce::MouseEvent&);

    HostGesture gesture;

    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (DoubleSliderView)
};
