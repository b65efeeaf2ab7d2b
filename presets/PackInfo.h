#pragma once

// What a preset directory shows in the browser: its kind, title, description and web page.

#include <juce_core/juce_core.h>

#include <cstdint>

enum DirectoryKind : int32_t
{
    allDirectory = 0,        // "ALL": every preset
    userDirectoryKind = 1,   // "USER": the user's presets
    favouritesDirectory = 2, // "FAVOURITES"
    packDirectory = 3        // a factory pack
};

struct PackInfo
{
    int32_t kind = allDirectory;
    juce::String packName;
    juce::String packDescription;
    juce::URL webURL;
    bool vendorPack = false;
};
