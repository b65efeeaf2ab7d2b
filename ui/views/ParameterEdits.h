#pragma once

// How views edit host parameters: every press opens a new undo step in the history of the
// processor behind the parameter state, every drag step assigns a plain value that notifies the
// host and is recorded in that step as the user's edit, and a value that the parameter already
// holds is not sent again.

#include <juce_audio_processors/juce_audio_processors.h>

namespace ParameterEdits
{
// Equal within float rounding: also for two negative values, which juce::approximatelyEqual of
// JUCE 7.0.5 compares exactly.
bool nearlyEqual (float a, float b) noexcept;

// Begins a new unnamed undo step in the history behind the state; nothing without one.
void beginTransaction (juce::AudioProcessorValueTreeState* state);

// The parameter's current plain value; 0 without a parameter.
float plainValue (const juce::RangedAudioParameter* parameter);

// Assigns a plain value (kept inside the parameter's range) with host notification, unless the
// parameter already holds it, as an edit of the undo step in progress in the history behind the
// state. Nothing without a parameter.
void assignPlainValue (juce::AudioProcessorValueTreeState* state, juce::RangedAudioParameter* parameter, float plain);

// Host change gestures around a mouse gesture, so that hosts record automation in touch mode.
void beginGesture (juce::RangedAudioParameter* parameter);
void endGesture (juce::RangedAudioParameter* parameter);
} // namespace ParameterEdits
