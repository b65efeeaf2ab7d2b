#pragma once

// The product's preset library as the render tool uses it: a PresetManager over the embedded
// factory archive and the user's presets, with the tool standing in for the processor. Loading a
// preset fills `state`, the parameter state the plug-in would receive; the manager starts with
// the initial preset ("Electricity") loaded, as a new plug-in instance does.

#include "presets/PresetManager.h"
#include "presets/PresetManagerDelegate.h"

#include <utility>
#include <vector>

class PresetLibrary : private PresetManagerDelegate
{
public:
    explicit PresetLibrary (ParameterList& parameters);

    // By name, ignoring case (factory, user or DEFAULT). False, with the reason, when there is no
    // such preset or its file cannot be read.
    bool load (const juce::String& name, juce::String& error);

    // The loaded state's plain value for every parameter, in the list's order.
    std::vector<std::pair<const Parameter*, float>> values() const;

    // DEFAULT, then every directory with presets in the manager's order (packs with their
    // titles), each preset with its categories; then every category in use.
    juce::String describe();

    juce::String loadedName() const;

private:
    void loadState (juce::ValueTree newState) override { state = std::move (newState); }
    void storeFavourite (const Favourites::Action&) override {} // the tool never changes favourites
    void reloadFavourites() override {}
    ParameterList* getParameterList() override { return &parameters; }
    juce::ValueTree copyState() override { return state.createCopy(); }

    ParameterList& parameters;
    juce::ValueTree state;
    PresetManager manager;
};
