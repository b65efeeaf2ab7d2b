#pragma once

// What the header asks of its owner (the editor, which works on the preset manager): the preset
// browser's requests, relayed by the header, and the header's own buttons.
//
// Loading, saving and deleting return how they went, so the browser can show the reason.

#include <juce_core/juce_core.h>

#include <vector>

class Preset;
class PresetDirectory;

class PluginHeaderDelegate
{
public:
    virtual ~PluginHeaderDelegate() = default;

    virtual void directorySelected (PresetDirectory* directory) = 0;
    // Loads the preset; the current preset loads nothing and is no failure.
    virtual juce::Result presetSelected (Preset* preset) = 0;
    // Overwrites the user preset's own file (by its path, whatever its name) with its categories.
    virtual juce::Result savePreset (Preset* preset) = 0;
    // Categories in lower case.
    virtual juce::Result savePresetAs (juce::String name, std::vector<juce::String> categories) = 0;
    virtual juce::Result deletePreset (Preset* preset) = 0;
    virtual void categoriesChanged (std::vector<juce::String> categories) = 0;
    virtual void searchTextChanged (juce::String text) = 0;
    virtual void favouritesChanged (Preset* preset) = 0;
    virtual void randomise() = 0;
    virtual void undo() = 0;
    virtual void redo() = 0;
    // The preset name button showed or hid the browser.
    virtual void presetBrowserOpened() = 0;
    virtual void presetBrowserClosed() = 0;
};
