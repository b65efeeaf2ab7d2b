#pragma once

// A switch bound to an on/off parameter (container type 4). A click writes the parameter in an
// undo transaction of its own; the state listener (any thread) only stores the value, which the
// next refresh shows. Sections, the XY MIDI pad and other blocks also use it as a bare switch.

#include "ui/controls/LeftClickOnly.h"
#include "ui/controls/UIContainer.h"
#include "ui/graphics/ButtonLookAndFeel.h"

#include <atomic>

class Parameter;

class OnOffContainer : public UIContainer, public juce::AudioProcessorValueTreeState::Listener
{
public:
    // Two labels are the on and the off text, one label is both; otherwise "ON" and "OFF".
    OnOffContainer (Parameter* parameter, std::string title, std::vector<std::string> labels);
    ~OnOffContainer() override;

    void attach (juce::AudioProcessorValueTreeState& state) override;
    void setAccentColour (juce::Colour colour) override;
    void setDimmed (bool shouldBeDimmed) override;
    void refresh() override;

    // The button's click (message thread): writes the inverted state.
    virtual void toggle();

    void resized() override;
    void parameterChanged (const juce::String& parameterID, float newValue) override;

    // The button's face as a centred square.
    void setSquareFace (bool shouldBeSquare);

    ButtonLookAndFeel lookAndFeel;
    std::unique_ptr<LeftClickOnly<juce::ToggleButton>> button;
    juce::AudioProcessorValueTreeState* parameterState = nullptr;
    juce::RangedAudioParameter* hostParameter = nullptr;
    std::atomic<bool> pendingRefresh { false };
    std::atomic<bool> isOn { false };

protected:
    // The plain value that a click to `on` writes.
    virtual float plainValueFor (bool on) const;

    // Removes the state listener; harmless when it is gone. A derived switch calls it first in
    // its own destructor, as the listener calls through this object's virtual functions from
    // other threads.
    void stopListening();
};
