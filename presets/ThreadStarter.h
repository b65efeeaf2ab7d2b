#pragma once

// Every thread the plug-in starts is started here. Starting one may fail: a process at its user's
// or its cgroup's limit of threads, or out of memory, makes std::thread and std::async throw
// (std::system_error, std::bad_alloc), and an exception nothing catches ends the host's process.
// Here a thread that cannot start is only an answer: the caller keeps what the thread was for and
// tries again later (at the next click, or from a timer).
//
// Tests make starts fail through a gate, asked before each start with what the thread is for, as
// a process at its limit would fail them.

#include <functional>
#include <future>
#include <thread>

struct ThreadStarter
{
    // A running thread, or an empty one (not joinable) when none could start.
    static std::thread start (const char* what, std::function<void()> body);

    // The same as a task of std::async (launched at once); an invalid future when none could start.
    static std::future<void> async (const char* what, std::function<void()> body);

    // For tests: false refuses the start. Null (the default) lets every start through.
    using Gate = bool (*) (const char* what);
    static void setGate (Gate gate);
};
