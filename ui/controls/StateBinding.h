#pragma once

// How a block that writes its parameter itself binds to the parameter state: it listens to the
// parameter's ID and takes the current value through its own listener, as if the value had just
// changed. The listener is removed with `unbind` when the block goes.

#include <juce_audio_processors/juce_audio_processors.h>

#include <string>

namespace StateBinding
{
// The host parameter of the ID, null when the state has none (the listener is registered all the
// same, as JUCE allows).
juce::RangedAudioParameter* bind (juce::AudioProcessorValueTreeState& state, const std::string& id,
                                  juce::AudioProcessorValueTreeState::Listener& listener);

void unbind (juce::AudioProcessorValueTreeState* state, const std::string& id, juce::AudioProcessorValueTreeState::Listener& listener);
} // namespace StateBinding
