#pragma once

// A vertical fader bound to one continuous parameter (container type 0). The slider is attached
// to its host parameter (range, value, one undo step per drag) and follows it on the editor's
// timer; while the engine modulates the parameter, the block also shows the live value beside
// the set one, read from the kernel on the same timer. Knobs and the envelope block build on it.

#include "ui/controls/UIContainer.h"
#include "ui/graphics/CustomSlider.h"
#include "ui/graphics/SliderLookAndFeel.h"

#include <atomic>

class DSPKernel;
class Parameter;

class SliderContainer : public UIContainer
{
public:
    SliderContainer (Parameter* parameter, std::string title, std::vector<std::string> valueTexts);
    ~SliderContainer() override;

    void setParameter (ParameterBase* newParameter) override;
    void attach (juce::AudioProcessorValueTreeState& state) override;
    void setAccentColour (juce::Colour colour) override;
    void setDimmed (bool shouldBeDimmed) override;
    void refresh() override;
    void resized() override;

    SliderLookAndFeel lookAndFeel;
    std::unique_ptr<CustomSlider> slider;
    DSPKernel* kernel = nullptr;                     // of the attached state's processor
    const std::atomic<float>* liveValue = nullptr;   // null when the engine publishes none
    float lastLiveValue = 0.0f;

protected:
    // Shows a value the host gave the parameter since the last tick.
    void followParameter();
    // Hands the look-and-feel a new live value; false when the value is unchanged.
    bool updateLiveValue();
};
