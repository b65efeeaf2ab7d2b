/*
 * A switch for a single bit: parameterChanged sets on or off from one bit of the rounded value,
 * and plainValueFor returns the current value with just that bit changed.
 */
#include "ui/controls/BitFlagsContainer.h"

#include "ui/views/ParameterEdits.h"

#include <cmath>

BitFlagsContainer::BitFlagsContainer (Parameter* boundParameter, std::string titleText, std::vector<std::string> labels, int bitMask)
    : OnOffContainer (boundParameter, std::move (titleText), std::move (labels)), mask (bitMask)
{
}

BitFlagsContainer::~BitFlagsContainer()
{
    stopListening();
}

void BitFlagsContainer::parameterChanged (const juce::String&, float newValue)
{
    isOn.store ((std::lround (newValue) & mask) != 0);
    pendingRefresh.store (true);
}

float BitFlagsContainer::plainValueFor (bool on) const
{
    const int bits = (int) ParameterEdits::plainValue (hostParameter);
    // With value 5 and mask 2, on gives 7 and off leaves 5; with mask 4, off gives 1.
    return (float) (on ? (bits | mask) : (bits & ~mask));
}
