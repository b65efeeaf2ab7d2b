#pragma once

// A control block that binds two parameters, x and y, to a two-dimensional pad view (container
// types 8 to 11, one class per view). The container owns the pad and the two ranges it maps with,
// binds it to the parameter state, forwards parameter changes to it (the listener runs on any
// thread and only stores into the pad's atomics), colours and dims it, and answers a right click
// with a control-editor request for both parameters, x first.

#include "ui/controls/UIContainer.h"
#include "ui/views/ParameterRangeInfo.h"

#include <memory>

template <typename View>
class XYControlContainer : public UIContainer, public juce::AudioProcessorValueTreeState::Listener
{
public:
    // Both parameters must be engine Parameters; a missing one leaves the pad unbound and inert.
    XYControlContainer (ParameterBase* x, ParameterBase* y, std::string title);
    ~XYControlContainer() override;

    void mouseDown (const juce::MouseEvent& e) override;
    void resized() override;
    void attach (juce::AudioProcessorValueTreeState& state) override;
    void setAccentColour (juce::Colour colour) override;
    void setDimmed (bool shouldBeDimmed) override;
    void refresh() override;
    void parameterChanged (const juce::String& parameterID, float newValue) override;

    std::unique_ptr<View> view;
    std::unique_ptr<ParameterRangeInfo> xRange;
    std::unique_ptr<ParameterRangeInfo> yRange;

protected:
    // The pad's area: inside the paddings, below the title strip.
    juce::Rectangle<float> padArea() const;

    // Removes the x and y listeners; harmless when they are gone. A derived block calls it first
    // in its own destructor: the listener runs on other threads and calls through this object's
    // virtual functions, so it must be gone before any part of the block is.
    void stopListening();

    juce::AudioProcessorValueTreeState* parameterState = nullptr;

private:
    static std::unique_ptr<ParameterRangeInfo> rangeOf (ParameterBase* parameter);
};
