#pragma once

// A parameter state tree in the shape the plug-in's parameter state has: a "Parameters" tree
// with one "PARAM" child (properties "id" and "value") per parameter, in ascending ID order.
// Used where presets are read without a processor: the factory preset listing and tests.

#include "engine/parameters/ParameterList.h"

#include <juce_data_structures/juce_data_structures.h>

juce::ValueTree makeDefaultParameterState (const ParameterList& parameters);

// Gives every child that names a parameter its "value" as a number: the one its text or number
// holds (read with DecimalText), or the parameter's default where that is no finite number (text
// that is no number, NaN, infinity), so no such value reaches a host parameter and JUCE never
// reads the text; a parameter without a child gets one holding its default, the value it takes
// when the state is loaded. Run on every state before it is loaded: presets and host state chunks.
void sanitiseParameterState (juce::ValueTree& state, const ParameterList& parameters);
