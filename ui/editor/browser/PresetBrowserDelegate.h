#pragma once

// What the preset browser tells its owner (the header, which relays it to the editor, which works
// on the preset manager). The browser never touches the preset manager itself.
//
// Loading and the three operations that change files return how they went: a failed load
// leaves the loaded preset highlighted and shows the reason, a failed save or delete keeps the
// dialog that asked for it open with the reason.

#include <juce_core/juce_core.h>

#include <vector>

class Preset;
class PresetDirectory;

class PresetBrowserDelegate
{
public:
    virtual ~PresetBrowserDelegate() = default;

    // A directory row became selected.
    virtual void directorySelected (PresetDirectory* directory) = 0;

    // A preset row became selected: load it (the current preset loads nothing, and is no
    // failure).
    virtual juce::Result presetSelected (Preset* preset) = 0;

    // The overwrite of `preset`, the user preset the confirmation asked about, was confirmed:
    // save the current state over its own file, with its categories, if it is still the loaded
    // preset.
    virtual juce::Result savePreset (Preset* preset) = 0;

    // Save the current state as a user preset (categories in lower case), fetch the lists again
    // and select the saved preset.
    virtual juce::Result savePresetAs (juce::String name, std::vector<juce::String> categories) = 0;

    // The deletion of `preset`, the preset the confirmation asked about, was confirmed: delete
    // it, if it is still the loaded preset, and fetch the lists again.
    virtual juce::Result deletePreset (Preset* preset) = 0;

    // The category filter's whole selection, in lower case.
    virtual void categoriesChanged (std::vector<juce::String> categories) = 0;

    // The search field's whole text, after every edit.
    virtual void searchTextChanged (juce::String text) = 0;

    // A preset's favourite star was toggled (its flag is already set): store the favourites.
    virtual void favouritesChanged (Preset* preset) = 0;
};
