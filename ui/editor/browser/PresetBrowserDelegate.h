#pragma once

// What the preset browser tells its owner (the header, which relays it to the editor, which works
// on the preset manager). The browser never touches the preset manager itself.
//
// The three operations that change files return how they went: a failure keeps the dialog that
// asked for it open with the reason.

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

    // A preset row became selected: load it (the current preset loads nothing).
    virtual void presetSelected (Preset* preset) = 0;

    // The overwrite was confirmed: save the current user preset under its own name and categories.
    virtual juce::Result savePreset() = 0;

    // Save the current state as a user preset (categories in lower case), fetch the lists again
    // and select the saved preset.
    virtual juce::Result savePresetAs (juce::String name, std::vector<juce::String> categories) = 0;

    // The deletion was confirmed: delete the current user preset and fetch the lists again.
    virtual juce::Result deletePreset() = 0;

    // The category filter's whole selection, in lower case.
    virtual void categoriesChanged (std::vector<juce::String> categories) = 0;

    // The search field's whole text, after every edit.
    virtual void searchTextChanged (juce::String text) = 0;

    // A preset's favourite star was toggled (its flag is already set): store the favourites.
    virtual void favouritesChanged (Preset* preset) = 0;
};
