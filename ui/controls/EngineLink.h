#pragma once

// How a control block reaches what the engine publishes for the editor: the kernel of the
// plug-in processor behind the parameter state it is attached to. The live values are atomics
// that the audio thread writes after each block while an editor is open; controls read them on
// the message thread without a lock.

#include <juce_audio_processors/juce_audio_processors.h>

#include <atomic>

class DSPKernel;
class ParameterBase;

namespace EngineLink
{
// Null when the state belongs to a processor without a kernel.
DSPKernel* kernelOf (juce::AudioProcessorValueTreeState& state);

// The first of the parameter's live values; null when the engine publishes none for it.
std::atomic<float>* liveValuesOf (juce::AudioProcessorValueTreeState& state, const ParameterBase* parameter);
} // namespace EngineLink
