#pragma once

#include <juce_events/juce_events.h>

namespace juce
{
// JUCE's own Linux event-loop step (what its plug-in wrappers call); JUCE declares it only inside
// its sources.
bool dispatchNextMessageOnSystemQueue (bool returnIfNoPendingMessages);
} // namespace juce

// Serves the message thread's queue (timers, posted messages) for a while, as a host's event loop
// does. Call it on the message thread.
inline void runMessageLoop (int milliseconds)
{
    const auto end = juce::Time::getMillisecondCounter() + (juce::uint32) milliseconds;
    while (juce::Time::getMillisecondCounter() < end)
        if (! juce::dispatchNextMessageOnSystemQueue (true))
            juce::Thread::sleep (1);
}
