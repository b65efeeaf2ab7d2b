#pragma once

// A group of presets in the browser: ALL, USER, FAVOURITES or a factory pack. A directory
// lists its presets without owning them; the preset manager owns both and deletes the presets
// first.

#include "presets/PackInfo.h"
#include "presets/PresetObject.h"

#include <juce_graphics/juce_graphics.h>

#include <vector>

class Preset;
class PresetDirectory;

class PresetDirectoryDelegate
{
public:
    virtual ~PresetDirectoryDelegate() = default;

    // The directory's presets changed after the scan.
    virtual void directoryUpdated (PresetDirectory* directory) = 0;
};

class PresetDirectory : public PresetObject
{
public:
    // Kinds 0, 1 and 2 are the fixed directories and take their fixed names; kind 3 (a pack)
    // keeps the given name.
    PresetDirectory (int kind, juce::String directoryName);

    // A pack folder on disk, named after the folder's last path component, upper-cased.
    explicit PresetDirectory (juce::String folderPath);

    PresetDirectoryDelegate* delegate = nullptr;
    PackInfo packInfo;
    juce::Image image;
    std::vector<Preset*> presets;
};
