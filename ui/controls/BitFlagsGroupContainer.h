#pragma once

// One switch per bit of an integer parameter (container type 6): a parameter whose maximum is
// 2^n - 1 gets n switches, bit 0 first, each labelled by the design (or by the bit's value when
// the design gives fewer labels than bits). An extra push button, when an owner gives one,
// toggles the parameter between all bits set and none.

#include "ui/controls/BitFlagsContainer.h"
#include "ui/controls/OnOffGroupContainerBase.h"

class BitFlagsGroupContainer : public OnOffGroupContainerBase, public SimpleButtonContainerDelegate
{
public:
    BitFlagsGroupContainer (Parameter* parameter, std::string title, std::vector<std::string> labels);

    void attach (juce::AudioProcessorValueTreeState& state) override;
    void buttonClicked (SimpleButtonContainer* button) override;

    juce::RangedAudioParameter* hostParameter = nullptr;

private:
    juce::AudioProcessorValueTreeState* parameterState = nullptr;
};
