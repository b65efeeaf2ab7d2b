#pragma once

#include <juce_events/juce_events.h>

#include <memory>

namespace juce
{
// JUCE's own Linux event-loop step (what its plug-in wrappers call); JUCE declares it only inside
// its sources.
bool dispatchNextMessageOnSystemQueue (bool returnIfNoPendingMessages);
} // namespace juce

// Serves the message thread's queue (timers, posted messages) until `done` returns true or
// `milliseconds` have passed; returns whether `done` came true. Tests wait for what they expect
// with this rather than for a fixed time, which a busy machine may overrun. Call it on the
// message thread.
template <typename Condition>
bool runMessageLoopUntil (Condition done, int milliseconds = 60000)
{
    const auto end = juce::Time::getMillisecondCounter() + (juce::uint32) milliseconds;
    for (;;)
    {
        if (done())
            return true;
        if (juce::Time::getMillisecondCounter() >= end)
            return false;
        if (! juce::dispatchNextMessageOnSystemQueue (true))
            juce::Thread::sleep (1);
    }
}

// Serves the message thread's queue for a while, as a host's event loop does, and at least until
// every message posted before the call has been served (the queue is first in, first out), however
// long a busy machine takes. Call it on the message thread.
inline void runMessageLoop (int milliseconds)
{
    auto served = std::make_shared<bool> (false); // touched on the message thread only
    if (! juce::MessageManager::callAsync ([served] { *served = true; }))
        *served = true;
    const auto end = juce::Time::getMillisecondCounter() + (juce::uint32) milliseconds;
    while (! *served || juce::Time::getMillisecondCounter() < end)
        if (! juce::dispatchNextMessageOnSystemQueue (true))
            juce::Thread::sleep (1);
}
