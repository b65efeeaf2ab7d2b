#pragma once

// Two crossover frequencies as the two handles of one band slider (container type 1): the view
// splits its width into three coloured bands on the note scale. The listener (any thread) only
// moves the handles' stored positions and marks the view dirty; refresh() repaints it on the
// message thread.

#include "ui/controls/UIContainer.h"
#include "ui/views/DoubleSliderView.h"

#include <memory>
#include <vector>

class DoubleSliderContainer : public UIContainer, public juce::AudioProcessorValueTreeState::Listener
{
public:
    // Both parameters are engine Parameters (a missing one leaves its handle unbound); three
    // colours or more colour the bands, fewer keep the view's own.
    DoubleSliderContainer (ParameterBase* first, ParameterBase* second, std::string title, std::vector<int> colours);
    ~DoubleSliderContainer() override;

    // A right press opens the control editor for both frequencies, the first one first.
    void mouseDown (const juce::MouseEvent& e) override;
    void resized() override;
    void attach (juce::AudioProcessorValueTreeState& state) override;
    void setDimmed (bool shouldBeDimmed) override;
    void refresh() override;

    void parameterChanged (const juce::String& parameterID, float newValue) override;

    std::unique_ptr<DoubleSliderView> view;

private:
    juce::AudioProcessorValueTreeState* parameterState = nullptr;
    juce::String lowId, highId;

    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (DoubleSliderContainer)
};
