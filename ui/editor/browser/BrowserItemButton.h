#pragma once

// The icon at the left end of a browser row: a preset's favourite star (which the user toggles),
// or a directory's symbol (a filled star for FAVOURITES, the pack symbol, the USER image; nothing
// for ALL), which takes no clicks.

#include "presets/PresetObject.h"

#include <juce_gui_basics/juce_gui_basics.h>

class BrowserItemButton : public juce::ToggleButton
{
public:
    BrowserItemButton() = default;

    void paint (juce::Graphics& g) override;

    PresetObject* item = nullptr; // shown; null draws nothing

private:
    void paintDirectoryIcon (juce::Graphics& g, int kind, juce::Path& path);

    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (BrowserItemButton)
};
