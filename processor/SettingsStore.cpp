#include "processor/SettingsStore.h"

#include <juce_events/juce_events.h>

#include <algorithm>

namespace
{
using namespace std::chrono_literals;

constexpr auto busyRetry = 20ms;        // the lock held elsewhere: stored soon after it frees
constexpr auto firstBackoff = 100ms;    // a passing failure, tried again ever more slowly
constexpr auto longestBackoff = 2000ms; // ... up to this; also a folder that cannot be changed

// Deleted by JUCE's shutdown, when the process's last instance and editor are gone and before
// the library may be unloaded.
class StoresCloser : public juce::DeletedAtShutdown
{
public:
    ~StoresCloser() override { SettingsStore::closeAll (SettingsStore::unloadPatienceMs); }
};

struct Registry
{
    std::mutex lock;
    std::map<juce::String, std::shared_ptr<SettingsStore>> stores;
    bool closerMade = false;
};

Registry& registry()
{
    // Never destroyed: a store still working when the library goes without JUCE's shutdown
    // having run (a host that never released an instance) is left alone, not joined under the
    // loader's lock. Its changes are lost as they would be in a crash.
    static auto* instance = new Registry();
    return *instance;
}
} // namespace

std::shared_ptr<SettingsStore> SettingsStore::forFile (const juce::File& file, const juce::PropertiesFile::Options& options,
                                                       const juce::StringArray& ownKeys, const juce::File& home)
{
    auto& r = registry();
    const std::lock_guard<std::mutex> lock (r.lock);
    if (! r.closerMade)
    {
        new StoresCloser();
        r.closerMade = true;
    }
    auto& store = r.stores[file.getFullPathName()];
    if (store == nullptr)
        store.reset (new SettingsStore (file, options, ownKeys, home));
    return store;
}

namespace
{
juce::PropertiesFile::Options withoutTimedSaves (juce::PropertiesFile::Options options)
{
    options.millisecondsBeforeSaving = -1;
    return options;
}
} // namespace

SettingsStore::SettingsStore (const juce::File& fileToUse, const juce::PropertiesFile::Options& options,
                              const juce::StringArray& ownKeys, const juce::File& homeFolder)
    : file (fileToUse),
      home (homeFolder),
      productName (options.applicationName),
      settings (fileToUse, withoutTimedSaves (options), ownKeys)
{
}

SettingsStore::~SettingsStore()
{
    // JUCE's shutdown closed it when it took it out of the registry; this only makes sure.
    close (Clock::now());
}

int SettingsStore::addListener (Listener listener)
{
    const std::lock_guard<std::mutex> lock (listenersLock);
    listeners[nextOwner] = std::move (listener);
    return nextOwner++;
}

void SettingsStore::removeListener (int owner)
{
    const std::lock_guard<std::mutex> lock (listenersLock);
    listeners.erase (owner);
}

void SettingsStore::queue (Change change)
{
    const std::lock_guard<std::mutex> lock (queueLock);
    if (closed)
    {
        log ("could not store " + change.what + ": the plug-in was closing");
        return;
    }
    queued.push_back ({ nextSerial++, std::move (change) });
    startWorker();
}

void SettingsStore::queueRepair()
{
    const std::lock_guard<std::mutex> lock (queueLock);
    if (closed || repairWanted)
        return;
    repairWanted = true;
    startWorker();
}

void SettingsStore::startWorker()
{
    // With queueLock held.
    retryAt = Clock::now();
    if (working)
    {
        wake.notify_all();
        return;
    }
    // A worker that ended, idle, returns without taking the lock again.
    if (worker.joinable())
        worker.join();
    working = true;
    worker = std::thread ([this] { run(); });
}

SettingsStore::Reading SettingsStore::read() const
{
    juce::uint64 before;
    {
        const std::lock_guard<std::mutex> lock (stateLock);
        before = version;
    }
    const auto contents = SettingsFile::read (file);

    const std::lock_guard<std::mutex> lock (stateLock);
    Reading reading;
    if (version != before)
    {
        // A store ended meanwhile: the file read may be the one it replaced.
        reading.values = lastStored;
        reading.condition = SettingsFile::Condition::readable;
    }
    else
    {
        reading.values = contents.values;
        reading.condition = contents.condition;
    }
    reading.version = version;
    return reading;
}

void SettingsStore::run()
{
    std::unique_lock<std::mutex> lock (queueLock);
    for (;;)
    {
        if (stopping || (queued.empty() && ! repairWanted))
        {
            working = false;
            settled.notify_all();
            return;
        }
        if (Clock::now() < retryAt)
        {
            wake.wait_until (lock, retryAt);
            continue;
        }

        std::vector<juce::uint64> serials;
        std::vector<Change> changes;
        for (const auto& q : queued)
        {
            serials.push_back (q.serial);
            changes.push_back (q.change);
        }
        repairWanted = false;
        lock.unlock();

        auto outcome = SettingsFile::Outcome::refused;
        if (home == juce::File() || home.isDirectory())
            outcome = settings.store ([&changes] (juce::StringPairArray& values) {
                for (const auto& change : changes)
                    if (change.apply != nullptr)
                        change.apply (values);
            });

        if (outcome == SettingsFile::Outcome::stored)
            stored (serials, changes);

        lock.lock();
        if (outcome == SettingsFile::Outcome::stored)
        {
            backoff = {};
            loggedFailure = outcome;
            settled.notify_all();
            continue;
        }

        // Every store sets aside what cannot be read; a repair on its own is tried again too.
        repairWanted = repairWanted || changes.empty();
        if (home != juce::File() && ! home.isDirectory())
            drop ("the user's folder " + home.getFullPathName() + " is gone");
        else if (outcome == SettingsFile::Outcome::tooLarge)
        {
            // Values that cannot be written whole never will be: the newest change goes.
            if (! queued.empty())
            {
                log ("could not store " + queued.back().change.what + ": the settings would pass their limits");
                queued.pop_back();
            }
            else
                repairWanted = false;
        }
        else
            failed (outcome);
        settled.notify_all();
    }
}

void SettingsStore::stored (const std::vector<juce::uint64>& serials, const std::vector<Change>& changes)
{
    const auto& values = settings.getAllProperties();
    juce::uint64 storedVersion;
    {
        const std::lock_guard<std::mutex> lock (stateLock);
        lastStored = values;
        storedVersion = ++version;
    }
    {
        const std::lock_guard<std::mutex> lock (queueLock);
        queued.erase (std::remove_if (queued.begin(), queued.end(),
                                      [&serials] (const Queued& q) { return std::binary_search (serials.begin(), serials.end(), q.serial); }),
                      queued.end());
    }

    const std::lock_guard<std::mutex> lock (listenersLock);
    for (const auto& [owner, listener] : listeners)
    {
        Stored result { values, storedVersion, {} };
        for (const auto& change : changes)
            if (change.owner == owner)
                result.tags.push_back (change.tag);
        listener (result);
    }
}

void SettingsStore::failed (SettingsFile::Outcome outcome)
{
    // With queueLock held.
    using Outcome = SettingsFile::Outcome;
    lastFailure = outcome;
    if (outcome == Outcome::busy)
    {
        retryAt = Clock::now() + busyRetry;
        return;
    }

    backoff = outcome == Outcome::refused ? longestBackoff : std::min<Clock::duration> (longestBackoff, backoff == Clock::duration {} ? firstBackoff : backoff * 2);
    retryAt = Clock::now() + backoff;
    if (closed && outcome == Outcome::refused)
        refusedSinceClosing = true;

    // Once for each kind of failure, until a store succeeds.
    if (loggedFailure != outcome)
    {
        loggedFailure = outcome;
        log (outcome == Outcome::refused ? "cannot store the settings: their folder " + file.getParentDirectory().getFullPathName()
                                               + " cannot be made, locked or changed; trying again now and then"
                                         : "cannot store the settings just now (out of descriptors, memory or disk space); trying again");
    }
}

void SettingsStore::drop (const juce::String& why)
{
    // With queueLock held.
    for (const auto& q : queued)
        log ("could not store " + q.change.what + ": " + why);
    queued.clear();
    repairWanted = false;
}

bool SettingsStore::waitUntilStored (int milliseconds)
{
    return waitUntilStored (Clock::now() + std::chrono::milliseconds (milliseconds));
}

bool SettingsStore::waitUntilStored (Clock::time_point deadline)
{
    std::unique_lock<std::mutex> lock (queueLock);
    return settled.wait_until (lock, deadline, [this] { return ! working && queued.empty(); });
}

namespace
{
// The stores made so far; taken out of the registry when the plug-in goes.
std::vector<std::shared_ptr<SettingsStore>> registeredStores (bool takeThem)
{
    auto& r = registry();
    const std::lock_guard<std::mutex> lock (r.lock);
    std::vector<std::shared_ptr<SettingsStore>> stores;
    for (const auto& [path, store] : r.stores)
        stores.push_back (store);
    if (takeThem)
    {
        r.stores.clear();
        r.closerMade = false;
    }
    return stores;
}
} // namespace

bool SettingsStore::waitUntilAllStored (int milliseconds)
{
    const auto deadline = Clock::now() + std::chrono::milliseconds (milliseconds);
    bool all = true;
    for (auto& store : registeredStores (false))
        all = store->waitUntilStored (deadline) && all;
    return all;
}

void SettingsStore::closeAll (int patienceMs)
{
    const auto deadline = Clock::now() + std::chrono::milliseconds (patienceMs);
    for (auto& store : registeredStores (true))
        store->close (deadline);
}

void SettingsStore::close (Clock::time_point deadline)
{
    std::unique_lock<std::mutex> lock (queueLock);
    if (! closed)
    {
        closed = true;
        // One more try at once; then as long as another writer holds the lock, or a passing
        // failure lasts, until the deadline; not for a folder that cannot be changed.
        retryAt = Clock::now();
        wake.notify_all();
        settled.wait_until (lock, deadline, [this] { return ! working || refusedSinceClosing; });
    }
    stopping = true;
    wake.notify_all();
    lock.unlock();
    if (worker.joinable())
        worker.join();
    lock.lock();
    using Outcome = SettingsFile::Outcome;
    drop (lastFailure == Outcome::busy      ? "another writer held the settings file's lock until the plug-in was unloaded"
          : lastFailure == Outcome::refused ? "the settings folder cannot be changed"
                                            : "the settings file could not be read or written until the plug-in was unloaded");
}

void SettingsStore::log (const juce::String& message) const
{
    juce::Logger::writeToLog (productName + ": " + message + " (" + file.getFullPathName() + ")");
}
