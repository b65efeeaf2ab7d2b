// What the settings file costs the message thread while another writer holds its lock (a host
// storing on a slow disk, another process): in-process against the plug-in's shared code, in a
// temporary home.
//   StarClick  - a click on a preset's star (set and cleared in turn), the browser's road into
//                the preset library; it is queued, and stored once the lock frees.
//   Opening    - an instance made and closed over a damaged settings file, on a first run:
//                the plug-in's name and the damaged file's repair are queued.
// And what it costs the clicks themselves:
//   LockFreedToStored - two processes (this one and a copy of it) each click a star while a third
//                writer holds the lock; the time from the lock freeing to both clicks being
//                stored, that is to the slower process's click (manual time, in milliseconds).
// Run: build/bench/brimtal-settings-bench

#include "processor/NimboProcessor.h"
#include "processor/SettingsFileLock.h"
#include "processor/SettingsStore.h"

#include "juce/TemporaryHome.h"

#include <benchmark/benchmark.h>

#include <juce_events/juce_events.h>

#include <chrono>
#include <cstdio>
#include <iostream>
#include <string>
#include <thread>

#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

extern char** environ;

namespace
{
juce::File settingsFile()
{
    return PluginProcessor::settingsOptions().getDefaultFile();
}

void click (PresetManager& presets, const juce::String& name, bool on)
{
    for (auto* preset : presets.presets)
        if (preset->name == name)
            presets.setFavourite (preset, on);
}

const char* const clickingFlag = "--click-in-another-process";

// The other process: an instance that clicks what each line of its input names ("NAME 1" sets
// the star, "NAME 0" clears it) and answers each line once the click is made.
int clickInAnotherProcess()
{
    NimboProcessor processor;
    for (std::string line; std::getline (std::cin, line);)
    {
        const auto command = juce::String (line);
        click (processor.getPresetManager(), command.upToLastOccurrenceOf (" ", false, false), command.endsWith ("1"));
        std::cout << "clicked" << std::endl;
    }
    return SettingsStore::waitUntilAllStored (60000) ? 0 : 1;
}

// This program started again as the other process, talking through two pipes.
class OtherProcess
{
public:
    OtherProcess()
    {
        int toChild[2], fromChild[2];
        if (::pipe (toChild) != 0 || ::pipe (fromChild) != 0)
            return;
        posix_spawn_file_actions_t actions;
        posix_spawn_file_actions_init (&actions);
        posix_spawn_file_actions_adddup2 (&actions, toChild[0], STDIN_FILENO);
        posix_spawn_file_actions_adddup2 (&actions, fromChild[1], STDOUT_FILENO);
        posix_spawn_file_actions_addclose (&actions, toChild[1]);
        posix_spawn_file_actions_addclose (&actions, fromChild[0]);
        auto program = juce::File::getSpecialLocation (juce::File::currentExecutableFile).getFullPathName().toStdString();
        std::string flag = clickingFlag;
        char* argv[] = { program.data(), flag.data(), nullptr };
        if (posix_spawn (&pid, program.c_str(), &actions, nullptr, argv, environ) != 0)
            pid = -1;
        posix_spawn_file_actions_destroy (&actions);
        ::close (toChild[0]);
        ::close (fromChild[1]);
        input = ::fdopen (toChild[1], "w");
        output = ::fdopen (fromChild[0], "r");
    }

    ~OtherProcess()
    {
        if (input != nullptr)
            std::fclose (input);
        if (output != nullptr)
            std::fclose (output);
        if (pid > 0)
            ::waitpid (pid, nullptr, 0);
    }

    bool click (const char* name, bool on)
    {
        if (input == nullptr || output == nullptr || std::fprintf (input, "%s %d\n", name, on ? 1 : 0) < 0 || std::fflush (input) != 0)
            return false;
        char answer[64];
        return std::fgets (answer, sizeof (answer), output) != nullptr;
    }

private:
    pid_t pid = -1;
    std::FILE* input = nullptr;
    std::FILE* output = nullptr;
};

bool storedAs (const juce::String& line, bool on)
{
    return juce::StringArray::fromLines (SettingsFile::read (settingsFile()).values["favourites"]).contains (line) == on;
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
void LockFreedToStored (benchmark::State& state)
{
    using Clock = std::chrono::steady_clock;
    TemporaryHome home;
    {
        NimboProcessor processor;
        auto& presets = processor.getPresetManager();
        OtherProcess other;
        SettingsStore::waitUntilAllStored (60000);

        bool on = true;
        for (auto _ : state)
        {
            // Taken as the third writer, once neither process stores.
            auto held = std::make_unique<SettingsFileLock> (settingsFile());
            for (int attempt = 0; attempt < 1000 && ! held->isHeld(); ++attempt)
            {
                std::this_thread::sleep_for (std::chrono::milliseconds (5));
                held = std::make_unique<SettingsFileLock> (settingsFile());
            }
            if (! held->isHeld() || ! other.click ("GROWL", on))
            {
                state.SkipWithError ("the lock could not be taken, or the other process did not click");
                break;
            }
            click (presets, "LASER", on);
            // Both writers try the lock and wait for it.
            std::this_thread::sleep_for (std::chrono::milliseconds (50));

            const auto freed = Clock::now();
            held = nullptr;
            while (! (storedAs ("LOW END/GROWL", on) && storedAs ("ATMOSPHERE/LASER", on)))
                std::this_thread::sleep_for (std::chrono::microseconds (200));
            state.SetIterationTime (std::chrono::duration<double> (Clock::now() - freed).count());
            on = ! on;
        }
    }
    if (! SettingsStore::waitUntilAllStored (60000))
        state.SkipWithError ("the clicks were not stored");
}
} // namespace

BENCHMARK (StarClick)->Iterations (2000)->Unit (benchmark::kMicrosecond);
BENCHMARK (Opening)->Iterations (16)->Unit (benchmark::kMillisecond);
BENCHMARK (LockFreedToStored)->Iterations (30)->UseManualTime()->Unit (benchmark::kMillisecond);

int main (int argc, char** argv)
{
    // Instances use JUCE's timers and message queue, as in a host.
    juce::ScopedJuceInitialiser_GUI juce;
    if (argc == 2 && std::string (argv[1]) == clickingFlag)
        return clickInAnotherProcess();
    benchmark::Initialize (&argc, argv);
    if (benchmark::ReportUnrecognizedArguments (argc, argv))
        return 1;
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}
