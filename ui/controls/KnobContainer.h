#pragma once

// A rotary knob bound to one continuous parameter (container type 2). It may carry a small
// activity light at its upper right, driven by a display value of the engine: a positive value
// the engine publishes is taken once, shown at full strength and then fades.

#include "ui/controls/SliderContainer.h"

class ParameterUI;

class KnobContainer : public SliderContainer
{
public:
    KnobContainer (Parameter* parameter, std::string title, std::vector<std::string> valueTexts);
    KnobContainer (Parameter* parameter, std::string title, std::vector<std::string> valueTexts, ParameterUI* lightSource);

    void attach (juce::AudioProcessorValueTreeState& state) override;
    void refresh() override;
    void paint (juce::Graphics& g) override;

    ParameterUI* ledParameter = nullptr;
    std::atomic<float>* ledValue = nullptr;
    float ledLevel = 0.0f;

private:
    // Advances the light by one tick; true when it changed.
    bool updateLight();
};
