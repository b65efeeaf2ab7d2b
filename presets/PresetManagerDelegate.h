#pragma once

// The processor's side of the preset library.

#include "engine/parameters/ParameterList.h"

#include <juce_data_structures/juce_data_structures.h>

class PresetManagerDelegate
{
public:
    virtual ~PresetManagerDelegate() = default;

    // Makes the state the processor's parameter state; its changed values reach the engine
    // (and raise `modified` and `presetChanged`) before this returns.
    virtual void loadState (juce::ValueTree state) = 0;

    // Persists the favourites text in the settings file.
    virtual void storeFavourites (juce::String text) = 0;

    // Reads the stored favourites text back and, when it is not empty, hands it to
    // PresetManager::parseFavourites. Called on the message thread only.
    virtual void reloadFavourites() = 0;

    virtual ParameterList* getParameterList() = 0;

    // A deep copy of the current parameter state.
    virtual juce::ValueTree copyState() = 0;
};
