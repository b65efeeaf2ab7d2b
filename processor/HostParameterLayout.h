#pragma once

// The host's view of the engine's parameters: one host parameter per engine Parameter, keyed by
// its ID, with the engine's ranges, curves (normalised values in steps of 0.001) and value texts.
// Text a host hands back is read as TypedValue reads it, onto the host value that shows it;
// refused text leaves the value as it is.

#include "engine/parameters/ParameterList.h"

#include <juce_audio_processors/juce_audio_processors.h>

namespace HostParameterLayout
{
juce::AudioProcessorValueTreeState::ParameterLayout build (const ParameterList& list);

std::unique_ptr<juce::RangedAudioParameter> createParameter (const Parameter& parameter);

// The host value (0..1) for a plain value read from a text. A curved parameter's host values lie
// 0.001 apart, and the one nearest a value need not show that value's text ("1.0s" is a second,
// whose nearest host value may show "999ms"): of the two host values around it, the nearer one
// that shows its text, else the nearest. So every text the host shows reads back as itself.
float hostValueFor (const juce::RangedAudioParameter& host, const Parameter& parameter, float plain);
} // namespace HostParameterLayout
