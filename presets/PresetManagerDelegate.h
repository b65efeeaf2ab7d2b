#pragma once

// The processor's side of the preset library.

#include "engine/parameters/ParameterList.h"
#include "presets/Favourites.h"

#include <juce_data_structures/juce_data_structures.h>

class PresetManagerDelegate
{
public:
    virtual ~PresetManagerDelegate() = default;

    // Makes the state the processor's parameter state; its changed values reach the engine
    // (and raise `modified` and `presetChanged`) before this returns.
    virtual void loadState (juce::ValueTree state) = 0;

    // A star clicked on or off. Every instance shares the stored favourites, so the action is
    // applied to what is stored at the time (Favourites::apply: unless a later click on that
    // preset is stored), with those of every other instance, as one step that no other writer
    // comes between. It is queued and stored off the calling thread, which never waits; once
    // stored, what was stored and the action's tag go to PresetManager::favouritesStored, and
    // until then the action stays queued, also after this instance is gone.
    virtual void storeFavourite (const Favourites::Action& action) = 0;

    // Reads the stored favourites text back, without waiting for any writer, and hands it to
    // PresetManager::parseFavourites. Called on the message thread only.
    virtual void reloadFavourites() = 0;

    virtual ParameterList* getParameterList() = 0;

    // A deep copy of the current parameter state.
    virtual juce::ValueTree copyState() = 0;
};
