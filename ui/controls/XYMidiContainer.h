#pragma once

// An XY pad for playing (container type 10): the handle is always shown on cross lines and, with
// HOLD on, stays where it is released; with HOLD off it springs back to the centre. The HOLD
// parameter has a small switch of its own in the pad's lower right corner. Built without a HOLD
// parameter, the pad holds and fills the whole block.

#include "ui/controls/OnOffContainer.h"
#include "ui/controls/XYControlContainer.h"
#include "ui/views/XYMidiView.h"

class XYMidiContainer : public XYControlContainer<XYMidiView>
{
public:
    XYMidiContainer (ParameterBase* x, ParameterBase* y, ParameterBase* hold, std::string title);
    ~XYMidiContainer() override;

    void resized() override;
    void attach (juce::AudioProcessorValueTreeState& state) override;
    void setAccentColour (juce::Colour colour) override;
    void setDimmed (bool shouldBeDimmed) override;
    void refresh() override;
    void parameterChanged (const juce::String& parameterID, float newValue) override;

    std::unique_ptr<OnOffContainer> holdContainer;

private:
    // HOLD as the listener stored it: -1 nothing new, else 0 or 1. Applied on the message thread,
    // since switching hold off writes both pad parameters.
    std::atomic<int> pendingHold { -1 };
    juce::AudioProcessorValueTreeState* holdState = nullptr;
};
