/*
 * Builds the entries of the preset list. Every constructor starts from the private unregistered
 * one, which lists the preset under ALL. The public constructors add the given tags and categories
 * and append the preset to its directory's `presets`, which the destructor undoes. The file
 * constructor also marks the preset as a pack file with its path, and createUserPreset then
 * re-marks it as a user file.
 */
#include "presets/Preset.h"

#include "presets/PresetDirectory.h"

#include <algorithm>

namespace
{
const juce::String favouritesTag ("FAVOURITES");
}

Preset::Preset (Unregistered, juce::String presetName, PresetDirectory* owner)
    : PresetObject (std::move (presetName)), directory (owner)
{
    jassert (owner != nullptr);
    tags.push_back ("ALL");
}

Preset::Preset (juce::String presetName, PresetDirectory* owner, const std::vector<juce::String>& extraTags,
                std::vector<juce::String> presetCategories)
    : Preset (Unregistered {}, std::move (presetName), owner)
{
    tags.insert (tags.end(), extraTags.begin(), extraTags.end());
    categories = std::move (presetCategories);
    directory->presets.push_back (this);
}

Preset::Preset (juce::String filePath, juce::String presetName, PresetDirectory* owner,
                const std::vector<juce::String>& extraTags, std::vector<juce::String> presetCategories)
    : Preset (std::move (presetName), owner, extraTags, std::move (presetCategories))
{
    kind = packFile;
    path = std::move (filePath);
}

Preset* Preset::createDefaultPreset (PresetDirectory* allDirectory)
{
    // The DEFAULT preset is never pushed into the directory's list, so the destructor's search
    // there finds nothing to remove.
    return new Preset (Unregistered {}, "DEFAULT", allDirectory);
}

Preset* Preset::createUserPreset (juce::String filePath, juce::String presetName, PresetDirectory* userDirectory,
                                  std::vector<juce::String> presetCategories)
{
    auto* preset = new Preset (std::move (filePath), std::move (presetName), userDirectory, { "USER" },
                               std::move (presetCategories));
    preset->kind = userFile;
    return preset;
}

Preset::~Preset()
{
    auto& listed = directory->presets;
    // Walks the whole list; when many presets go at once, emptying the lists first keeps this
    // cheap.
    listed.erase (std::remove (listed.begin(), listed.end(), this), listed.end());
}

void Preset::setFavourite (bool on)
{
    favourite = on;
    // Turning on twice appends a second tag, but one turn off removes them all.
    if (on)
        tags.push_back (favouritesTag);
    else
        tags.erase (std::remove (tags.begin(), tags.end(), favouritesTag), tags.end());
}

bool Preset::isListedUnder (const juce::String& directoryName) const
{
    return std::find (tags.begin(), tags.end(), directoryName) != tags.end();
}
