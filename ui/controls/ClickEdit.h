#pragma once

// What one click of a switch, an option button or a list writes: a new undo transaction, then the
// plain value inside a host change gesture, so that hosts record the click as one complete edit.
// Host parameters come in three kinds (float, int and bool): the value always travels the common
// RangedAudioParameter road, converted by the parameter's own range; a value the parameter already
// holds is not sent again. Nothing happens without a parameter.

#include <juce_audio_processors/juce_audio_processors.h>

namespace ClickEdit
{
void write (juce::AudioProcessorValueTreeState* state, juce::RangedAudioParameter* parameter, float plainValue);
}
