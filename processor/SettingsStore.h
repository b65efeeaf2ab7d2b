#pragma once

// The settings file's one writer in the process, shared by every instance of the plug-in that
// uses the file. An instance queues its changes (a star set or cleared, the plug-in's name) and
// goes on at once: the message thread never waits for the file's lock, nor for the disk, and
// never reads the file but when it asks to.
//
// A thread of the store's own stores them. It tries the lock without waiting and, while another
// writer holds it (another process, a store on a slow disk), tries again every 20 ms. Writers
// take turns (SettingsWaitingRoom): one that has just stored lets those that waited meanwhile in
// first, so a change waits behind at most one store of each other writer and is stored within
// about 20 ms of its turn. Each store reads the file, applies every queued change in the order
// it was queued, from whichever instance, and writes all or nothing (SettingsFile::store). A
// passing failure (out of descriptors or memory, a full disk, the user's folder missing for a
// while) is tried again, more slowly; a folder that cannot be changed or written is logged once
// and tried again now and then. After every store each instance is told what was stored, and
// which of its own changes.
//
// A thread that cannot start (the process at its limit of threads, or out of memory) leaves the
// changes queued: the next change, or the processor's timer (resume()), tries again.
//
// Changes outlive the instance that queued them, as long as the plug-in stays loaded. JUCE
// 7.0.5's VST3 wrapper calls nothing of the plug-in's when the host unloads it (ModuleExit,
// ExitDll and bundleExit only return); what it does run is JUCE's own shutdown, once the last
// instance and editor of the process are gone, on the host's thread and before the host can
// unload the library (shutdownJuce_GUI, which deletes the DeletedAtShutdown objects). There the
// stores wait at most `unloadPatienceMs` for their changes (not at all for a folder that cannot
// be changed or written), log those they could not store and end their threads. A thread still
// inside a store then (a disk taking seconds to sync) is not waited for: the library is kept
// loaded for the rest of the process, so that the host unloading it cannot take the code from
// under the thread, which ends once that store does. Where the library cannot be kept loaded it
// is waited for. Nothing is waited for in a static destructor, which on Windows runs under the
// loader's lock, where joining a thread hangs.
//
// The thread runs only while changes wait.

#include "processor/SettingsFile.h"
#include "processor/SettingsWaitingRoom.h"

#include <juce_core/juce_core.h>

#include <atomic>
#include <chrono>
#include <condition_variable>
#include <functional>
#include <map>
#include <memory>
#include <mutex>
#include <thread>
#include <vector>

class SettingsStore
{
public:
    static constexpr int unloadPatienceMs = 2000;

    struct Change
    {
        int owner = 0;        // the listener told once it is stored (0: none)
        juce::uint64 tag = 0; // handed back to the owner with it
        juce::String what;    // named in the log when it cannot be stored
        std::function<void (juce::StringPairArray& values)> apply;
    };

    struct Reading
    {
        juce::StringPairArray values { false };
        SettingsFile::Condition condition = SettingsFile::Condition::missing;
        juce::uint64 version = 0; // the stores of this process it holds, at least
    };

    struct Stored
    {
        const juce::StringPairArray& values;
        juce::uint64 version;
        std::vector<juce::uint64> tags; // the listener's own changes in it
    };
    using Listener = std::function<void (const Stored& stored)>;

    // The process's store for the file, made on first use. `home` is the user's folder: a store
    // never makes the settings folder while the user's folder is missing.
    static std::shared_ptr<SettingsStore> forFile (const juce::File& file, const juce::PropertiesFile::Options& options,
                                                   const juce::StringArray& ownKeys, const juce::File& home);
    ~SettingsStore();

    // Called on the store's thread after every store. Once removeListener() returns, it is
    // never called again.
    int addListener (Listener listener);
    void removeListener (int owner);

    void queue (Change change);
    // The file could not be read: with the next store, set it aside and write what is known.
    void queueRepair();
    // Starts the thread when changes wait for one that could not start before. Cheap otherwise.
    void resume();

    // The file as it stands, read without the lock (every writer replaces it whole); or, when a
    // store of this process ended while it was read, what that store wrote.
    Reading read() const;

    // Until every change queued before is stored, or the time is up; true when they are. For
    // tests and benchmarks.
    bool waitUntilStored (int milliseconds);
    static bool waitUntilAllStored (int milliseconds);

    // The plug-in goes: every store waits at most `patienceMs`, logs what it could not store and
    // ends its thread.
    static void closeAll (int patienceMs);

private:
    using Clock = std::chrono::steady_clock;

    // How a try at storing ended.
    enum class Attempt
    {
        stored,
        busy,        // another writer holds the lock, or has the turn
        notNow,      // a passing failure
        tooLarge,    // the values cannot be written whole
        refused,     // the folder cannot be made, locked or changed
        readOnly,    // the folder cannot be written
        homeMissing  // the user's folder is not there
    };

    SettingsStore (const juce::File& file, const juce::PropertiesFile::Options& options, const juce::StringArray& ownKeys,
                   const juce::File& home);

    // With queueLock held.
    bool startWorker();
    bool waiting() const;
    void storeWhileWaiting (std::unique_lock<std::mutex>& lock, Clock::time_point until);
    void pass (std::unique_lock<std::mutex>& lock);
    void failed (Attempt attempt);
    void drop (const juce::String& why);
    juce::String lostBecause() const;

    void run();
    Attempt attemptStore (const std::vector<Change>& changes);
    void stored (const std::vector<juce::uint64>& serials, const std::vector<Change>& changes);
    bool waitUntilStored (Clock::time_point deadline);
    // True when the thread was left to end its store on its own (only when `mayLeaveItRunning`).
    bool close (Clock::time_point deadline, bool mayLeaveItRunning);
    void log (const juce::String& message) const;

    const juce::File file, home;
    const juce::PropertiesFile::Options options;
    const juce::StringArray ownKeys;

    // The storing thread's own (or, while none can start, the closing thread's).
    std::unique_ptr<SettingsFile> settings; // made by the first store: it reads the file
    SettingsWaitingRoom room;
    std::vector<juce::int64> letInFirst; // the seats of writers waiting when this one last stored
    Clock::time_point letInUntil;

    mutable std::mutex stateLock;
    juce::StringPairArray lastStored { false };
    juce::uint64 version = 0;

    std::mutex queueLock;
    std::condition_variable wake, settled;
    struct Queued
    {
        juce::uint64 serial;
        Change change;
    };
    std::vector<Queued> queued;
    std::vector<juce::uint64> inFlight; // the serials of the store under way
    juce::uint64 nextSerial = 1;
    bool repairWanted = false;
    bool working = false, storing = false, closed = false, stopping = false, refusedSinceClosing = false, leftRunning = false;
    Clock::time_point retryAt;
    Clock::duration backoff {};
    Attempt loggedFailure = Attempt::stored, lastFailure = Attempt::stored;
    std::atomic<bool> startFailed { false };
    std::thread worker;

    std::mutex listenersLock;
    std::map<int, Listener> listeners;
    int nextOwner = 1;

    JUCE_DECLARE_NON_COPYABLE (SettingsStore)
};
