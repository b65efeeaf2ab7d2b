#pragma once

// The host's view of the engine's parameters: one host parameter per engine Parameter, keyed by
// its ID, with the engine's ranges, curves (normalised values in steps of 0.001) and value texts.
// Text a host hands back is read as TypedValue reads it; refused text leaves the value as it is.

#include "engine/parameters/ParameterList.h"

#include <juce_audio_processors/juce_audio_processors.h>

namespace HostParameterLayout
{
juce::AudioProcessorValueTreeState::ParameterLayout build (const ParameterList& list);

std::unique_ptr<juce::RangedAudioParameter> createParameter (const Parameter& parameter);
} // namespace HostParameterLayout
