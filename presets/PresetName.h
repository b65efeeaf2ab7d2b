#pragma once

// Checks a preset name typed by the user before it becomes a file name in the user Presets
// folder: the file must land in that folder, under a name both builds of the product can
// store, and never shadow the DEFAULT preset.

#include <juce_core/juce_core.h>

struct PresetNameCheck
{
    juce::String name;  // the trimmed name, used as the file name
    juce::String error; // why the name is refused; empty when accepted

    bool isValid() const noexcept { return error.isEmpty(); }
};

PresetNameCheck checkUserPresetName (const juce::String& typedName, const juce::String& extension);
