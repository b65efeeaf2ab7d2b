#pragma once

#include <juce_core/juce_core.h>

#include <cstdlib>
#include <string>

// HOME points at a fresh folder for the object's life; the folder is removed afterwards.
class TemporaryHome
{
public:
    TemporaryHome()
    {
        // A unique name, not the first free one: test processes running side by side would each
        // find the same free name and share (and delete) one folder.
        folder = juce::File::getSpecialLocation (juce::File::tempDirectory).getChildFile ("brimtal-home-" + juce::Uuid().toString());
        folder.createDirectory();
        if (const char* home = std::getenv ("HOME"))
            previous = home;
        setenv ("HOME", folder.getFullPathName().toRawUTF8(), 1);
    }

    ~TemporaryHome()
    {
        setenv ("HOME", previous.c_str(), 1);
        folder.deleteRecursively();
    }

    juce::File productFolder() const { return folder.getChildFile ("Documents/VORKAL/VORKAL Brimtal"); }
    juce::File userPresets() const { return productFolder().getChildFile ("Presets"); }

    juce::File folder;

private:
    std::string previous;
};
