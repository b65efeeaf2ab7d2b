/*
 * Lets a block that edits its parameter itself follow it through a state listener. `bind` delivers
 * the current value at once through that same listener, and `unbind` removes the listener again.
 */
#include "ui/controls/StateBinding.h"

#include "ui/views/ParameterEdits.h"

namespace StateBinding
{
juce::RangedAudioParameter* bind (juce::AudioProcessorValueTreeState& state, const std::string& id,
                                  juce::AudioProcessorValueTreeState::Listener& listener)
{
    const juce::String parameterId (id);
    // The listener is added before the value is read, so a change that lands in between still
    // reaches the listener.
    state.addParameterListener (parameterId, &listener);
    auto* host = state.getParameter (parameterId);
    if (host != nullptr)
        listener.parameterChanged (parameterId, ParameterEdits::plainValue (host));
    return host;
}

void unbind (juce::AudioProcessorValueTreeState* state, const std::string& id, juce::AudioProcessorValueTreeState::Listener& listener)
{
    // A null state means the block was never bound, and then there is nothing to remove.
    if (state != nullptr)
        state->removeParameterListener (juce::String (id), &listener);
}
} // namespace StateBinding
