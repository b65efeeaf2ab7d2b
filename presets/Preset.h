#pragma once

// One entry of the preset list: where its state comes from, the directory it belongs to, the
// directory names it is listed under (`tags`) and its categories.

#include "presets/PresetObject.h"

#include <vector>

class PresetDirectory;

class Preset : public PresetObject
{
public:
    // A preset whose state is the default state until the creator sets `kind` (and
    // `archiveIndex`). It registers itself with its directory.
    Preset (juce::String presetName, PresetDirectory* directory, const std::vector<juce::String>& tags,
            std::vector<juce::String> categories);

    // A preset file of a pack folder.
    Preset (juce::String filePath, juce::String presetName, PresetDirectory* directory,
            const std::vector<juce::String>& tags, std::vector<juce::String> categories);

    // The DEFAULT preset: listed under ALL only and not registered with any directory.
    static Preset* createDefaultPreset (PresetDirectory* allDirectory);

    static Preset* createUserPreset (juce::String filePath, juce::String presetName, PresetDirectory* userDirectory,
                                     std::vector<juce::String> categories);

    ~Preset() override;

    // On appends "FAVOURITES" to the tags; off removes every "FAVOURITES" tag.
    void setFavourite (bool on);

    bool isListedUnder (const juce::String& directoryName) const;

    PresetKind kind = defaultState;
    PresetDirectory* directory = nullptr; // never null
    bool favourite = false;
    std::vector<juce::String> tags;
    std::vector<juce::String> categories;
    int32_t archiveIndex = -1;

private:
    struct Unregistered {};
    Preset (Unregistered, juce::String presetName, PresetDirectory* directory);
};
