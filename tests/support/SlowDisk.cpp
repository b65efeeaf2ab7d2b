/*
 * Defines fsync for the whole program, reaching the real one through dlsym, and holds all
 * slow-disk state in one Disk guarded by a mutex. While a SlowDisk lives, each fsync waits up to
 * the sync time, or until release() or the destructor bumps a release counter, before it syncs.
 */
#include "SlowDisk.h"

#include <condition_variable>
#include <mutex>

#include <dlfcn.h>

namespace
{
struct Disk
{
    std::mutex lock;
    std::condition_variable released;
    std::chrono::milliseconds syncTime { 0 };
    bool slow = false;
    unsigned long releases = 0;
    int begun = 0, waiting = 0;
};

Disk& disk()
{
    // Never destroyed: a store left running may sync while the program ends.
    static auto* d = new Disk();
    return *d;
}
} // namespace

// Every fsync() of the program, the plug-in's code linked into it included.
extern "C" int fsync (int descriptor)
{
    // RTLD_NEXT finds the fsync that this definition hides, looked up once on the first call.
    static const auto realSync = reinterpret_cast<int (*) (int)> (::dlsym (RTLD_NEXT, "fsync"));
    auto& d = disk();
    {
        std::unique_lock<std::mutex> lock (d.lock);
        if (d.slow)
        {
            ++d.begun;
            ++d.waiting;
            // Only a release made after this sync began ends its wait, and the sync time is read
            // as the wait starts, so setSyncTime changes only later syncs.
            const auto release = d.releases;
            d.released.wait_for (lock, d.syncTime, [&d, release] { return d.releases != release; });
            --d.waiting;
        }
    }
    // The real sync runs outside the lock, so other syncs and release() are never held up by it.
    return realSync (descriptor);
}

SlowDisk::SlowDisk (std::chrono::milliseconds syncTime)
{
    auto& d = disk();
    const std::lock_guard<std::mutex> lock (d.lock);
    d.slow = true;
    d.syncTime = syncTime;
    d.begun = 0;
}

SlowDisk::~SlowDisk()
{
    auto& d = disk();
    {
        const std::lock_guard<std::mutex> lock (d.lock);
        d.slow = false;
        // Bumping releases ends every wait at once when the disk goes.
        ++d.releases;
    }
    d.released.notify_all();
}

void SlowDisk::setSyncTime (std::chrono::milliseconds syncTime)
{
    auto& d = disk();
    const std::lock_guard<std::mutex> lock (d.lock);
    d.syncTime = syncTime;
}

void SlowDisk::release()
{
    auto& d = disk();
    {
        const std::lock_guard<std::mutex> lock (d.lock);
        ++d.releases;
    }
    d.released.notify_all();
}

int SlowDisk::syncsBegun()
{
    auto& d = disk();
    const std::lock_guard<std::mutex> lock (d.lock);
    return d.begun;
}

int SlowDisk::syncsWaiting()
{
    auto& d = disk();
    const std::lock_guard<std::mutex> lock (d.lock);
    return d.waiting;
}
