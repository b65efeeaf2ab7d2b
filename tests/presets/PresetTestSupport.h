#pragma once

// Shared by the preset tests: a temporary home folder (so no test touches the real user
// folders) and a stand-in for the processor's side of the preset manager.

#include "presets/FactoryContent.h"
#include "presets/ParameterState.h"
#include "presets/PresetManager.h"

#include "engine/parameters/NimboParameterList.h"

#include "juce/TemporaryHome.h"

#include <juce_core/juce_core.h>

#include <cstdlib>
#include <string>
#include <vector>

// The processor's side: a parameter state, a settings "file" for the favourites, and counters.
class FakeProcessor : public PresetManagerDelegate
{
public:
    FakeProcessor() : state (makeDefaultParameterState (parameters)) {}

    void loadState (juce::ValueTree newState) override
    {
        state = newState;
        ++loads;
        if (manager != nullptr)
        {
            manager->modified = true;
            manager->presetChanged = true;
        }
    }

    // Stored at once, as the settings file's writer stores them while no other writer holds the
    // lock; while one does (`storeBusy`), actions wait in click order until storeWaiting().
    void storeFavourite (const Favourites::Action& action) override
    {
        waiting.push_back (action);
        if (! storeBusy)
            storeWaiting();
    }

    void storeWaiting()
    {
        std::vector<juce::uint64> tags;
        for (const auto& action : waiting)
        {
            Favourites::Stored stored { storedFavourites, storedClicks };
            Favourites::apply (stored, action);
            storedFavourites = stored.list;
            storedClicks = stored.clicks;
            tags.push_back (action.tag);
            ++favouriteStores;
        }
        waiting.clear();
        if (manager != nullptr && ! tags.empty())
            manager->favouritesStored (storedFavourites, ++stores, tags, storedClicks);
    }

    void reloadFavourites() override
    {
        if (manager != nullptr)
            manager->parseFavourites (storedFavourites, stores, storedClicks);
    }

    ParameterList* getParameterList() override { return &parameters; }
    juce::ValueTree copyState() override { return state.createCopy(); }

    double value (const char* id) const { return state.getChildWithProperty ("id", id)["value"]; }
    void set (const char* id, double v) { state.getChildWithProperty ("id", id).setProperty ("value", v, nullptr); }

    NimboParameterList parameters;
    juce::ValueTree state;
    PresetManager* manager = nullptr;
    juce::String storedFavourites, storedClicks;
    bool storeBusy = false; // another writer holds the store
    std::vector<Favourites::Action> waiting;
    juce::uint64 stores = 0;
    int loads = 0;
    int favouriteStores = 0;
};

// A manager over the given archive (the product's by default), initialised with a FakeProcessor.
struct ManagedPresets
{
    explicit ManagedPresets (EmbeddedData archive = factoryPresetArchive(), const char* initial = initialPresetName)
        : manager (presetFileExtension, archive.data, archive.size, initial, new PresetParser())
    {
        processor.manager = &manager;
    }

    ManagedPresets& initialise()
    {
        manager.initialise (&processor, nullptr, makeDefaultParameterState (processor.parameters));
        return *this;
    }

    Preset* find (const juce::String& upperName, PresetKind kind) const
    {
        for (auto* p : manager.presets)
            if (p->name == upperName && p->kind == kind)
                return p;
        return nullptr;
    }

    bool isListed (const Preset* p) const
    {
        return p == nullptr || std::find (manager.presets.begin(), manager.presets.end(), p) != manager.presets.end();
    }

    FakeProcessor processor;
    PresetManager manager;
};

inline juce::File presetFixture (const char* name)
{
    return juce::File (BRIMTAL_PRESET_FIXTURES).getChildFile (name);
}
