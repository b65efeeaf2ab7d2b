#pragma once

// The preset library's data compiled into the plug-in: the factory preset archive and the
// artwork of the USER directory; and the factory presets with their parameter values, for
// whatever needs them without a processor (the render check of every factory preset).

#include "engine/parameters/ParameterList.h"

#include <juce_core/juce_core.h>

#include <utility>
#include <vector>

extern const char* const presetFileExtension; // "nbprs"
extern const char* const initialPresetName;   // "Electricity"

struct EmbeddedData
{
    const void* data = nullptr;
    size_t size = 0;
};

EmbeddedData factoryPresetArchive();
EmbeddedData userPresetsImage();

struct FactoryPresetValues
{
    juce::String pack; // the pack directory's name
    juce::String name; // the preset's name, upper-cased
    std::vector<juce::String> categories;
    // (parameter index, plain value) for every parameter of the list, in the list's order.
    std::vector<std::pair<int32_t, float>> values;
    juce::String error; // why the preset could not be read; empty when read
};

// Every preset of an archive, read from the defaults of the given parameter list.
std::vector<FactoryPresetValues> listFactoryPresets (const EmbeddedData& archive, ParameterList& parameters);
