// What the settings file costs the message thread while another writer holds its lock (a host
// storing on a slow disk, another process): in-process against the plug-in's shared code, in a
// temporary home.
//   StarClick  - a click on a preset's star (set and cleared in turn), the browser's road into
//                the preset library; it is queued, and stored once the lock frees.
//   Opening    - an instance made and closed over a damaged settings file, on a first run:
//                the plug-in's name and the damaged file's repair are queued.
// Run: build/bench/brimtal-settings-bench

#include "processor/NimboProcessor.h"
#include "processor/SettingsFileLock.h"
#include "processor/SettingsStore.h"

#include "juce/TemporaryHome.h"

#include <benchmark/benchmark.h>

#include <juce_events/juce_events.h>

namespace
{
juce::File settingsFile()
{
    return PluginProcessor::settingsOptions().getDefaultFile();
}

void StarClick (benchmark::State& state)
{
    TemporaryHome home;
    {
        NimboProcessor processor;
        auto& presets = processor.getPresetManager();
        auto* preset = presets.presets.at (3);
        SettingsStore::waitUntilAllStored (60000);

        const SettingsFileLock held (settingsFile());
        if (! held.isHeld())
            state.SkipWithError ("the lock could not be taken");
        bool on = true;
        for (auto _ : state)
        {
            presets.setFavourite (preset, on);
            on = ! on;
        }
    }
    // Stored once the lock is free, before the home goes.
    if (! SettingsStore::waitUntilAllStored (60000))
        state.SkipWithError ("the clicks were not stored");
}

void Opening (benchmark::State& state)
{
    TemporaryHome home;
    settingsFile().getParentDirectory().createDirectory();
    {
        const SettingsFileLock held (settingsFile());
        if (! held.isHeld())
            state.SkipWithError ("the lock could not be taken");
        for (auto _ : state)
        {
            state.PauseTiming();
            settingsFile().replaceWithText ("<PROPERTIES><VALUE name=\"favourites\"");
            state.ResumeTiming();
            NimboProcessor processor;
        }
    }
    if (! SettingsStore::waitUntilAllStored (60000))
        state.SkipWithError ("the name was not stored");
}
} // namespace

BENCHMARK (StarClick)->Iterations (2000)->Unit (benchmark::kMicrosecond);
BENCHMARK (Opening)->Iterations (16)->Unit (benchmark::kMillisecond);

int main (int argc, char** argv)
{
    // Instances use JUCE's timers and message queue, as in a host.
    juce::ScopedJuceInitialiser_GUI juce;
    benchmark::Initialize (&argc, argv);
    if (benchmark::ReportUnrecognizedArguments (argc, argv))
        return 1;
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}
