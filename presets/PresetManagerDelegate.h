#pragma once

// The processor's side of the preset library.

#include "engine/parameters/ParameterList.h"

#include <juce_data_structures/juce_data_structures.h>

#include <functional>

class PresetManagerDelegate
{
public:
    virtual ~PresetManagerDelegate() = default;

    // Makes the state the processor's parameter state; its changed values reach the engine
    // (and raise `modified` and `presetChanged`) before this returns.
    virtual void loadState (juce::ValueTree state) = 0;

    // Every instance shares the stored favourites, so they are changed, never rewritten whole:
    // `change` is given the favourites text stored now and returns the text to store, and the
    // two happen as one step that no other writer comes between. False, storing nothing, when
    // that step cannot be taken now (the store is busy or cannot be written).
    using FavouritesChange = std::function<juce::String (const juce::String& stored)>;
    virtual bool storeFavourites (const FavouritesChange& change) = 0;

    // Reads the stored favourites text back and hands it to PresetManager::parseFavourites.
    // Called on the message thread only.
    virtual void reloadFavourites() = 0;

    virtual ParameterList* getParameterList() = 0;

    // A deep copy of the current parameter state.
    virtual juce::ValueTree copyState() = 0;
};
