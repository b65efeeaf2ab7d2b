#pragma once

// The common base of the preset list's two kinds of entry, presets and directories.

#include <juce_core/juce_core.h>

#include <cstdint>

enum PresetKind : int32_t
{
    userFile = 1,     // a file in the user Presets folder (or, for older files, the user root folder)
    defaultState = 2, // the DEFAULT preset: a copy of the default parameter state
    archiveEntry = 3, // an entry of the embedded factory archive
    packFile = 4      // a file in a pack folder of the shared Presets folder
};

class PresetObject
{
public:
    explicit PresetObject (juce::String objectName) : name (std::move (objectName)) {}
    virtual ~PresetObject() = default;

    PresetObject (const PresetObject&) = delete;
    PresetObject& operator= (const PresetObject&) = delete;

    // Presets: the upper-cased file name without extension, or "DEFAULT". Directories: "ALL",
    // "USER", "FAVOURITES" or the upper-cased pack folder name.
    juce::String name;
    int32_t isDirectory = 0;
    // The file or pack folder on disk; empty for everything that does not live in a file.
    juce::String path;
};
