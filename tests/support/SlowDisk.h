#pragma once

// A disk slow to sync, for a test: while a SlowDisk lives, every fsync() of the test program (the
// plug-in's saves included) takes `syncTime` before it syncs, or ends its wait when release()
// is called. A test program that links SlowDisk.cpp takes fsync() from it; the real one is called
// after the wait.

#include <chrono>

class SlowDisk
{
public:
    explicit SlowDisk (std::chrono::milliseconds syncTime);
    ~SlowDisk();

    // Syncs from now on take this long.
    void setSyncTime (std::chrono::milliseconds syncTime);
    // Syncs waiting now end their wait.
    void release();

    // The syncs begun since this object was made, and those waiting now.
    static int syncsBegun();
    static int syncsWaiting();
};
