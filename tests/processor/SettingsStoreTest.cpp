// The process's writer of the settings file against what a user's machine does to it: another
// process storing at the same time on a slow disk, a disk slow to sync while the plug-in is
// unloaded, a home folder missing for a while, a settings folder that cannot be written, and
// the leftovers of stores killed midway.

#include "processor/NimboProcessor.h"
#include "processor/SettingsFile.h"
#include "processor/SettingsStore.h"
#include "processor/SettingsWaitingRoom.h"

#include "OtherProcess.h"
#include "SlowDisk.h"
#include "juce/ForeignFiles.h"
#include "juce/MessageLoop.h"
#include "juce/TemporaryHome.h"

#include <gtest/gtest.h>

#include <chrono>
#include <mutex>

namespace
{
using namespace std::chrono_literals;

juce::File settingsFile()
{
    return PluginProcessor::settingsOptions().getDefaultFile();
}

bool isStored (const juce::String& line, int milliseconds = 30000)
{
    return runMessageLoopUntil (
        [&line] {
            auto lines = juce::StringArray::fromLines (SettingsFile::read (settingsFile()).values["favourites"]);
            return lines.contains (line);
        },
        milliseconds);
}

void click (NimboProcessor& p, const juce::String& name, bool on)
{
    for (auto* preset : p.getPresetManager().presets)
        if (preset->name == name)
            p.getPresetManager().setFavourite (preset, on);
}

double secondsSince (std::chrono::steady_clock::time_point start)
{
    return std::chrono::duration<double> (std::chrono::steady_clock::now() - start).count();
}

// What the plug-in logs while it lives.
class LogRecorder : public juce::Logger
{
public:
    LogRecorder() { juce::Logger::setCurrentLogger (this); }
    ~LogRecorder() override { juce::Logger::setCurrentLogger (nullptr); }

    juce::String text() const
    {
        const std::lock_guard<std::mutex> lock (mutex);
        return written;
    }

private:
    void logMessage (const juce::String& message) override
    {
        const std::lock_guard<std::mutex> lock (mutex);
        written << message << "\n";
    }

    mutable std::mutex mutex;
    juce::String written;
};
} // namespace

// This process stores on a disk that takes its time to sync and keeps clicking; another process
// clicks meanwhile, finds the lock held, and waits. Once this process's store ends it lets the
// other in before storing again: the other's click waits behind one store, not behind all of
// this process's clicks.
TEST (SettingsStore, AWriterThatHasJustStoredLetsAWaitingOneInFirst)
{
    TemporaryHome home;
    NimboProcessor a;
    ASSERT_TRUE (SettingsStore::waitUntilAllStored (30000));
    {
        SlowDisk disk (60s);
        click (a, "LASER", true);
        ASSERT_TRUE (runMessageLoopUntil ([] { return SlowDisk::syncsWaiting() == 1; })) << "the store holding the lock syncs";

        const auto clicked = home.folder.getChildFile ("b clicked");
        OtherProcess b ("Processor.StarsInAnotherProcess",
                        { { "BRIMTAL_TEST_STARS", "GROWL" }, { "BRIMTAL_TEST_CLICKED", clicked.getFullPathName().toStdString() } });
        ASSERT_TRUE (runMessageLoopUntil ([&clicked] { return clicked.exists(); }));
        const SettingsWaitingRoom room (settingsFile());
        ASSERT_TRUE (runMessageLoopUntil ([&room] { return room.othersSeats().size() == 1; })) << "the other process waits";

        click (a, "RISER", true);
        disk.setSyncTime (300ms);
        disk.release();
        ASSERT_TRUE (isStored ("LOW END/GROWL"));
        EXPECT_TRUE (isStored ("ATMOSPHERE/LASER", 0));
        EXPECT_FALSE (isStored ("ATMOSPHERE/RISER", 0)) << "this process stored twice while the other waited";
        EXPECT_TRUE (b.finish()) << b.log();
    }
    EXPECT_TRUE (isStored ("ATMOSPHERE/RISER"));
}

// The last instance goes while its store syncs to a slow disk: JUCE's shutdown, on the host's
// thread, waits for the store only as long as it promises. A store that takes longer ends on its
// own afterwards, the library kept loaded for it.
TEST (SettingsStore, ClosingWaitsNoLongerThanItsPatienceForAStoreOnASlowDisk)
{
    const struct
    {
        const char* what;
        std::chrono::milliseconds syncTime; // a store syncs twice
        bool storedWhenClosed;
    } cases[] = {
        { "a store that ends within the wait", 300ms, true },
        { "a store that takes longer", 20s, false },
    };
    for (const auto& c : cases)
    {
        SCOPED_TRACE (c.what);
        TemporaryHome home;
        {
            auto p = std::make_unique<NimboProcessor>();
            ASSERT_TRUE (SettingsStore::waitUntilAllStored (30000));
            SlowDisk disk (c.syncTime);
            click (*p, "LASER", true);
            ASSERT_TRUE (runMessageLoopUntil ([] { return SlowDisk::syncsWaiting() == 1; }));
            p = nullptr;

            const auto start = std::chrono::steady_clock::now();
            SettingsStore::closeAll (SettingsStore::unloadPatienceMs);
            const auto seconds = secondsSince (start);
            EXPECT_LT (seconds, SettingsStore::unloadPatienceMs / 1000.0 + 0.5);
            if (! c.storedWhenClosed)
            {
                EXPECT_GT (seconds, SettingsStore::unloadPatienceMs / 1000.0 - 0.1);
            }
            EXPECT_EQ (isStored ("ATMOSPHERE/LASER", 0), c.storedWhenClosed);
        }
        EXPECT_TRUE (isStored ("ATMOSPHERE/LASER"));
    }
}

// A network home being mounted again: the user's folder is missing for a moment. A star clicked
// then waits for it, and is stored once it is back.
TEST (SettingsStore, AStarWaitsWhileTheUsersFolderIsMissingForAWhile)
{
    TemporaryHome home;
    NimboProcessor p;
    ASSERT_TRUE (SettingsStore::waitUntilAllStored (30000));

    const auto away = home.folder.getSiblingFile (home.folder.getFileName() + "-away");
    ASSERT_TRUE (home.folder.moveFileTo (away));
    click (p, "LASER", true);
    runMessageLoop (300);
    EXPECT_FALSE (home.folder.exists()) << "the settings folder was made in place of the user's";
    ASSERT_TRUE (away.moveFileTo (home.folder));
    EXPECT_TRUE (isStored ("ATMOSPHERE/LASER"));
}

// A settings folder the user may read but not write (read-only, or another user's): the log says
// so, and the last instance closing does not wait for it.
TEST (SettingsStore, ASettingsFolderThatCannotBeWrittenIsLoggedAsSuchAndNotWaitedFor)
{
    TemporaryHome home;
    const auto folder = settingsFile().getParentDirectory();
    ASSERT_TRUE (folder.createDirectory());
    LogRecorder log;
    {
        ForeignFiles foreign (home.folder);
        foreign.makeUnchangeable (folder);
        foreign.actAsUser();
        {
            NimboProcessor p;
            click (p, "LASER", true);
            EXPECT_TRUE (runMessageLoopUntil ([&log] { return log.text().contains ("cannot be written"); })) << log.text();
        }
        const auto start = std::chrono::steady_clock::now();
        SettingsStore::closeAll (SettingsStore::unloadPatienceMs);
        EXPECT_LT (secondsSince (start), 1.0);
    }
    EXPECT_FALSE (log.text().contains ("out of descriptors")) << log.text();
    EXPECT_TRUE (log.text().contains ("could not store the star set on ATMOSPHERE/LASER: the settings folder cannot be written")) << log.text();
}

// A store killed in its write leaves its temporary file in the settings folder. The first store
// of a process removes those older than ten minutes; a younger one (a store may be writing it)
// stays.
TEST (SettingsStore, WhatKilledStoresLeftInTheSettingsFolderIsCleared)
{
    TemporaryHome home;
    const auto folder = settingsFile().getParentDirectory();
    ASSERT_TRUE (folder.createDirectory());
    const auto old = folder.getChildFile (".saving-00000000000000ab.tmp");
    const auto young = folder.getChildFile (".saving-00000000000000cd.tmp");
    ASSERT_TRUE (old.replaceWithText ("cut") && young.replaceWithText ("cut"));
    ASSERT_TRUE (old.setLastModificationTime (juce::Time::getCurrentTime() - juce::RelativeTime::minutes (11)));

    NimboProcessor p;
    click (p, "LASER", true);
    EXPECT_TRUE (isStored ("ATMOSPHERE/LASER"));
    EXPECT_FALSE (old.exists());
    EXPECT_TRUE (young.exists());
}
