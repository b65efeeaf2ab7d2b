#pragma once

// A bend curve (container type 28): one parameter drawn as a curve that the user bends by a
// diagonal drag and resets by a double click. Optional extras: a display value whose live value
// the curve marks with a dot, and a small switch in the lower right corner whose value chooses a
// curve over 0..1 or a centred one over -1..1. The curve also shows the engine's modulated value.
//
// The listener (any thread) only raises the view's flags; refresh() reads the live values and
// repaints, on the message thread, only when something changed.

#include "ui/controls/RadioContainer.h"
#include "ui/views/SimpleCurveView.h"

#include <memory>

class Parameter;
class ParameterUI;

class SimpleCurveContainer : public UIContainer, public juce::AudioProcessorValueTreeState::Listener
{
public:
    // The marker and switch parameters may be null.
    SimpleCurveContainer (Parameter* primary, std::string title, ParameterUI* markerParameter, Parameter* switchParameter);
    ~SimpleCurveContainer() override;

    void resized() override;
    void attach (juce::AudioProcessorValueTreeState& state) override;
    void setAccentColour (juce::Colour colour) override;
    void setDimmed (bool shouldBeDimmed) override;
    void refresh() override;

    void parameterChanged (const juce::String& parameterID, float newValue) override;

    std::unique_ptr<SimpleCurveView> view;
    std::unique_ptr<RadioContainer> radio;
    ParameterUI* markerParameter = nullptr;

private:
    juce::String primaryId, switchId;

    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (SimpleCurveContainer)
};
