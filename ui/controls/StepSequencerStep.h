#pragma once

// One bar of a step sequencer: its parameter's normalised value as a filled bar. A click switches
// the parameter between the start and the end of its range; a vertical drag sets it from the
// pointer's height. Each press is one undo transaction and one host gesture; right-button events
// never edit (a right press asks for the control editor of the step's parameter).
//
// The state listener may run on any thread (automation on the audio thread): it only raises a
// flag, and refresh() repaints the bar on the message thread. A step whose parameter has no host
// parameter in the state is neither drawn nor edited.

#include "ui/controls/UIContainer.h"
#include "ui/graphics/Palette.h"

#include <atomic>

class Parameter;

class StepSequencerStep : public UIContainer, public juce::AudioProcessorValueTreeState::Listener
{
public:
    // Titled with the parameter's ID, its title strip hidden. A null parameter makes an inert step.
    explicit StepSequencerStep (Parameter* parameter);
    ~StepSequencerStep() override;

    void attach (juce::AudioProcessorValueTreeState& state) override;
    // Repaints the bar when its value changed since the last refresh.
    void refresh() override;

    void paint (juce::Graphics& g) override;
    void resized() override {}
    void mouseDown (const juce::MouseEvent& e) override;
    void mouseDrag (const juce::MouseEvent& e) override;
    void mouseUp (const juce::MouseEvent& e) override;

    void parameterChanged (const juce::String& parameterID, float newValue) override;

    juce::AudioProcessorValueTreeState* parameterState = nullptr;
    juce::RangedAudioParameter* hostParameter = nullptr;
    juce::Colour barColour { Palette::accent }; // the bars keep it whatever the block's accent
    bool dragged = false;
    bool wasAboveMinimum = true;
    std::atomic<bool> valueChanged { false };

private:
    void endGesture();

    bool gestureOpen = false;

    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (StepSequencerStep)
};
