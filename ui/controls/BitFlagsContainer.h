#pragma once

// A switch for one bit of an integer parameter, made by BitFlagsGroupContainer: on while the
// rounded value has the bit set; a click sets or clears the bit and keeps the others.

#include "ui/controls/OnOffContainer.h"

class BitFlagsContainer : public OnOffContainer
{
public:
    BitFlagsContainer (Parameter* parameter, std::string title, std::vector<std::string> labels, int bitMask);
    ~BitFlagsContainer() override;

    void parameterChanged (const juce::String& parameterID, float newValue) override;

    const int mask;

protected:
    // The current value with the bit set or cleared.
    float plainValueFor (bool on) const override;
};
