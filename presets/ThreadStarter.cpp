/*
 * Starts threads and async tasks through one guarded path. Each start first asks the test gate and
 * turns a refusal into the error a failed start throws. That error and std::bad_alloc are caught,
 * giving an empty thread or an invalid future. The gate is an atomic pointer, so setGate may run
 * while other threads start.
 */
#include "presets/ThreadStarter.h"

#include <atomic>
#include <new>
#include <system_error>

namespace
{
std::atomic<ThreadStarter::Gate> gate { nullptr };

// Whatever starts the thread, a refusal or failure to start it comes back as an empty result.
template <typename Result, typename Start>
Result started (const char* what, Start&& startIt)
{
    try
    {
        if (const auto g = gate.load(); g != nullptr && ! g (what))
            throw std::system_error (std::make_error_code (std::errc::resource_unavailable_try_again));
        return startIt();
    }
    catch (const std::system_error&)
    {
    }
    catch (const std::bad_alloc&)
    {
    }
    return {};
}
} // namespace

std::thread ThreadStarter::start (const char* what, std::function<void()> body)
{
    // body is moved only inside startIt, after the gate let the start through; the lambda runs
    // before start returns, so the reference stays valid.
    return started<std::thread> (what, [&body] { return std::thread (std::move (body)); });
}

std::future<void> ThreadStarter::async (const char* what, std::function<void()> body)
{
    return started<std::future<void>> (what, [&body] { return std::async (std::launch::async, std::move (body)); });
}

void ThreadStarter::setGate (Gate newGate)
{
    gate = newGate;
}
