/*
 * Creates one BitFlagsContainer per bit of the bound parameter. It keeps the host parameter found
 * in attach so that its push-button handler can set or clear all bits at once.
 */
#include "ui/controls/BitFlagsGroupContainer.h"

#include "engine/parameters/Parameter.h"
#include "ui/controls/ClickEdit.h"
#include "ui/views/ParameterEdits.h"

#include <cmath>

BitFlagsGroupContainer::BitFlagsGroupContainer (Parameter* boundParameter, std::string titleText, std::vector<std::string> labels)
    : OnOffGroupContainerBase ({ boundParameter }, std::move (titleText))
{
    // Maximum 7 gives log2(8) = 3 switches, with masks 1, 2 and 4; without a parameter there are
    // none.
    const int bits = boundParameter != nullptr ? (int) std::log2 (boundParameter->maximum + 1.0f) : 0;
    for (int i = 0; i < bits; ++i)
    {
        const int mask = 1 << i;
        const std::string label = (std::size_t) i < labels.size() ? labels[(std::size_t) i] : std::to_string (mask);
        addSwitch (std::make_unique<BitFlagsContainer> (boundParameter, std::string(), std::vector<std::string> { label }, mask));
    }
}

void BitFlagsGroupContainer::attach (juce::AudioProcessorValueTreeState& state)
{
    OnOffGroupContainerBase::attach (state);
    hostParameter = parameter != nullptr ? state.getParameter (juce::String (parameter->id)) : nullptr;
    parameterState = &state;
}

void BitFlagsGroupContainer::buttonClicked (SimpleButtonContainer*)
{
    if (hostParameter == nullptr)
        return;
    const float end = hostParameter->getNormalisableRange().end;
    // A value at the range end (all bits set) goes to 0, and any other value goes to the end: with
    // maximum 7, 7 becomes 0 and 3 becomes 7.
    ClickEdit::write (parameterState, hostParameter, ParameterEdits::plainValue (hostParameter) == end ? 0.0f : end);
}

