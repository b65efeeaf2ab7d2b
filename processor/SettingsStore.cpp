#include "processor/SettingsStore.h"

#include "presets/DataFolders.h"
#include "presets/ThreadStarter.h"

#include <juce_events/juce_events.h>

#include <algorithm>

#if JUCE_LINUX || JUCE_MAC || JUCE_BSD
 #include <dlfcn.h>
 #if JUCE_LINUX
  #include <link.h>
 #endif
#elif JUCE_WINDOWS
 #ifndef NOMINMAX
  #define NOMINMAX
 #endif
 #include <windows.h>
#endif

namespace
{
using namespace std::chrono_literals;

constexpr auto busyRetry = 20ms;        // the lock held elsewhere: stored soon after it frees
constexpr auto firstBackoff = 100ms;    // a passing failure, tried again ever more slowly
constexpr auto longestBackoff = 2000ms; // ... up to this; also a folder that cannot be changed
constexpr auto longestTurn = 1000ms;    // waiting writers let in first: at most this long, should
                                        // one of them not take its turn (a process stopped)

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
    // Stores whose thread was inside a store when the plug-in went: kept for it, for good.
    std::vector<std::shared_ptr<SettingsStore>> leftRunning;
};

Registry& registry()
{
    // Never destroyed: a store still working when the library goes without JUCE's shutdown
    // having run (a host that never released an instance) is left alone, not joined under the
    // loader's lock. Its changes are lost as they would be in a crash.
    static auto* instance = new Registry();
    return *instance;
}

// A thread left running when the plug-in goes must find its code where it was: the library is
// kept loaded for the rest of the process, and the host unloading it only lets go of its own
// reference. False where that cannot be done.
bool keepLibraryLoaded()
{
    static const int inThisLibrary = 0;
   #if JUCE_LINUX
    Dl_info info;
    link_map* library = nullptr;
    if (::dladdr1 (&inThisLibrary, &info, reinterpret_cast<void**> (&library), RTLD_DL_LINKMAP) == 0 || library == nullptr)
        return false;
    if (library->l_name == nullptr || library->l_name[0] == 0)
        return true; // linked into the program itself, which is never unloaded
    void* self = ::dlopen (library->l_name, RTLD_NOW | RTLD_NOLOAD | RTLD_NODELETE);
   #elif JUCE_MAC || JUCE_BSD
    Dl_info info;
    if (::dladdr (&inThisLibrary, &info) == 0 || info.dli_fname == nullptr)
        return false;
    void* self = ::dlopen (info.dli_fname, RTLD_NOW | RTLD_NOLOAD | RTLD_NODELETE);
   #elif JUCE_WINDOWS
    HMODULE module = nullptr;
    return GetModuleHandleExW (GET_MODULE_HANDLE_EX_FLAG_FROM_ADDRESS | GET_MODULE_HANDLE_EX_FLAG_PIN,
                               reinterpret_cast<LPCWSTR> (&inThisLibrary), &module)
           != 0;
   #else
    void* self = nullptr;
   #endif
   #if ! JUCE_WINDOWS
    if (self == nullptr)
        return false;
    // Marked never to be unloaded: this reference is not needed.
    ::dlclose (self);
    return true;
   #endif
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

SettingsStore::SettingsStore (const juce::File& fileToUse, const juce::PropertiesFile::Options& optionsToUse,
                              const juce::StringArray& keys, const juce::File& homeFolder)
    : file (fileToUse),
      home (homeFolder),
      options (withoutTimedSaves (optionsToUse)),
      ownKeys (keys),
      room (fileToUse)
{
}

SettingsStore::~SettingsStore()
{
    // JUCE's shutdown closed it when it took it out of the registry; this only makes sure. The
    // thread uses this object, so it is waited for.
    close (Clock::now(), false);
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

void SettingsStore::resume()
{
    if (! startFailed)
        return;
    const std::lock_guard<std::mutex> lock (queueLock);
    if (! closed && ! working && waiting())
        startWorker();
}

bool SettingsStore::waiting() const
{
    return ! stopping && ! refusedSinceClosing && (! queued.empty() || repairWanted);
}

bool SettingsStore::startWorker()
{
    retryAt = Clock::now();
    if (working)
    {
        wake.notify_all();
        return true;
    }
    // A worker that ended, idle, returns without taking the lock again.
    if (worker.joinable())
        worker.join();
    worker = ThreadStarter::start ("the settings file's writer", [this] { run(); });
    working = worker.joinable();
    if (working)
        startFailed = false;
    else if (! startFailed.exchange (true))
        log ("cannot start a thread to store the settings just now; trying again");
    return working;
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
        storeWhileWaiting (lock, Clock::time_point::max());
        // Out of the room, without the queue's lock: a change queued meanwhile is stored too.
        lock.unlock();
        room.leave();
        lock.lock();
        if (! waiting())
            break;
    }
    if (leftRunning)
        drop ("the plug-in was unloaded while it was being stored");
    working = false;
    settled.notify_all();
}

void SettingsStore::storeWhileWaiting (std::unique_lock<std::mutex>& lock, Clock::time_point until)
{
    while (waiting() && Clock::now() < until)
    {
        if (Clock::now() < retryAt)
            wake.wait_until (lock, std::min (retryAt, until));
        else
            pass (lock);
    }
}

void SettingsStore::pass (std::unique_lock<std::mutex>& lock)
{
    std::vector<Change> changes;
    for (const auto& q : queued)
    {
        inFlight.push_back (q.serial);
        changes.push_back (q.change);
    }
    repairWanted = false;
    storing = true;
    lock.unlock();

    const auto attempt = attemptStore (changes);
    if (attempt == Attempt::stored)
        stored (inFlight, changes);

    lock.lock();
    storing = false;
    inFlight.clear();
    if (attempt == Attempt::stored)
    {
        backoff = {};
        loggedFailure = attempt;
    }
    else
    {
        // Every store sets aside what cannot be read; a repair on its own is tried again too.
        repairWanted = repairWanted || changes.empty();
        if (attempt == Attempt::tooLarge)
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
            failed (attempt);
    }
    settled.notify_all();
}

SettingsStore::Attempt SettingsStore::attemptStore (const std::vector<Change>& changes)
{
    // The settings folder is never made in place of a user's folder that is missing (a network
    // home being mounted again): the changes wait for it.
    if (home != juce::File() && ! home.isDirectory())
    {
        room.leave();
        return Attempt::homeMissing;
    }

    if (! letInFirst.empty())
    {
        // Waiting too, so that those let in first let this writer in after their store.
        room.enter();
        if (Clock::now() < letInUntil && room.anyTaken (letInFirst))
            return Attempt::busy;
        letInFirst.clear();
    }

    if (settings == nullptr)
    {
        // Made here, off the message thread: making it reads the file.
        settings = std::make_unique<SettingsFile> (file, options, ownKeys);
        removeSaveLeftoversIn (file.getParentDirectory());
    }

    using Outcome = SettingsFile::Outcome;
    const auto outcome = settings->store ([&changes] (juce::StringPairArray& values) {
        for (const auto& change : changes)
            if (change.apply != nullptr)
                change.apply (values);
    });
    if (outcome == Outcome::busy)
    {
        room.enter();
        return Attempt::busy;
    }
    room.leave();

    switch (outcome)
    {
        case Outcome::stored:
            // Whoever waited meanwhile stores before this writer stores again.
            letInFirst = room.othersSeats();
            letInUntil = Clock::now() + longestTurn;
            return Attempt::stored;
        case Outcome::busy: return Attempt::busy;
        case Outcome::notNow: return Attempt::notNow;
        case Outcome::tooLarge: return Attempt::tooLarge;
        case Outcome::refused: return Attempt::refused;
        case Outcome::readOnly: return Attempt::readOnly;
    }
    return Attempt::notNow;
}

void SettingsStore::stored (const std::vector<juce::uint64>& serials, const std::vector<Change>& changes)
{
    const auto& values = settings->getAllProperties();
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

void SettingsStore::failed (Attempt attempt)
{
    lastFailure = attempt;
    if (attempt == Attempt::busy)
    {
        retryAt = Clock::now() + busyRetry;
        return;
    }

    const bool changesNothing = attempt == Attempt::refused || attempt == Attempt::readOnly;
    backoff = changesNothing ? longestBackoff : std::min<Clock::duration> (longestBackoff, backoff == Clock::duration {} ? firstBackoff : backoff * 2);
    retryAt = Clock::now() + backoff;
    if (closed && changesNothing)
        refusedSinceClosing = true;

    // Once for each kind of failure, until a store succeeds.
    if (loggedFailure == attempt)
        return;
    loggedFailure = attempt;
    const auto folder = file.getParentDirectory().getFullPathName();
    switch (attempt)
    {
        case Attempt::refused:
            log ("cannot store the settings: their folder " + folder + " cannot be made, locked or changed; trying again now and then");
            break;
        case Attempt::readOnly:
            log ("cannot store the settings: their folder " + folder + " cannot be written (it is read-only, or not the user's); trying again now and then");
            break;
        case Attempt::homeMissing:
            log ("cannot store the settings just now: the user's folder " + home.getFullPathName() + " is missing; trying again");
            break;
        case Attempt::notNow:
        case Attempt::stored:
        case Attempt::busy:
        case Attempt::tooLarge:
            log ("cannot store the settings just now (out of descriptors, memory or disk space); trying again");
            break;
    }
}

juce::String SettingsStore::lostBecause() const
{
    if (startFailed && ! storing)
        return "no thread could be started to store it until the plug-in was unloaded";
    switch (lastFailure)
    {
        case Attempt::busy: return "another writer held the settings file's lock until the plug-in was unloaded";
        case Attempt::refused: return "the settings folder cannot be changed";
        case Attempt::readOnly: return "the settings folder cannot be written";
        case Attempt::homeMissing: return "the user's folder " + home.getFullPathName() + " was missing until the plug-in was unloaded";
        case Attempt::stored:
        case Attempt::notNow:
        case Attempt::tooLarge: break;
    }
    return "the settings file could not be read or written until the plug-in was unloaded";
}

void SettingsStore::drop (const juce::String& why)
{
    // What the store under way holds stays with it.
    queued.erase (std::remove_if (queued.begin(), queued.end(),
                                  [this, &why] (const Queued& q) {
                                      if (std::find (inFlight.begin(), inFlight.end(), q.serial) != inFlight.end())
                                          return false;
                                      log ("could not store " + q.change.what + ": " + why);
                                      return true;
                                  }),
                  queued.end());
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
    {
        if (store->close (deadline, true))
        {
            auto& r = registry();
            const std::lock_guard<std::mutex> lock (r.lock);
            r.leftRunning.push_back (store);
        }
    }
}

bool SettingsStore::close (Clock::time_point deadline, bool mayLeaveItRunning)
{
    std::unique_lock<std::mutex> lock (queueLock);
    if (! closed)
    {
        closed = true;
        // One more try at once; then as long as another writer holds the lock, or a passing
        // failure lasts, until the deadline; not for a folder that cannot be changed or written.
        retryAt = Clock::now();
        wake.notify_all();
        while (waiting() && Clock::now() < deadline)
        {
            if (working)
            {
                settled.wait_until (lock, deadline);
            }
            else if (! startWorker())
            {
                // No thread can start: stored here, as long as the time allows.
                working = true;
                storeWhileWaiting (lock, deadline);
                lock.unlock();
                room.leave();
                lock.lock();
                working = false;
            }
        }
    }
    stopping = true;
    wake.notify_all();

    // A store under way on a disk slow to sync is not waited for, where the library can be kept
    // for it: its thread ends once the store does, and the caller keeps this object for it.
    if (storing && mayLeaveItRunning && keepLibraryLoaded())
    {
        leftRunning = true;
        worker.detach();
        drop ("the plug-in was unloaded while the settings were being stored");
        log ("a store of the settings was still under way when the plug-in was unloaded; it ends on its own");
        return true;
    }
    lock.unlock();
    if (worker.joinable())
        worker.join();
    lock.lock();
    drop (lostBecause());
    return false;
}

void SettingsStore::log (const juce::String& message) const
{
    juce::Logger::writeToLog (options.applicationName + ": " + message + " (" + file.getFullPathName() + ")");
}
