#pragma once

// A step function over one block: the held value from the previous block, then each queued
// event's value from its sample offset on. The last value is held into the next block.

#include "engine/dsp/ProcessBlock.h"

#include <array>
#include <cstdint>

class StepBuffer
{
public:
    struct Event
    {
        float value;
        uint64_t offset;
    };

    // Events come in ascending offset order; events at one offset merge (the last one counts).
    // A block has at most kMaxBlockSize distinct offsets, so every step of a block is kept, however
    // many notes an arpeggiator plays in it. Should the queue ever be full, the last event is
    // replaced, so the value the block ends on is always the newest one.
    void addEvent (float value, uint64_t offset) noexcept;

    // Renders n samples and consumes the queued events.
    const float* render (uint64_t n) noexcept;

    void clearEvents() noexcept { eventCount = 0; }

    float value = 0.0f;
    SampleBuffer buffer;

private:
    static constexpr std::size_t maxEvents = kMaxBlockSize;
    std::array<Event, maxEvents> events {};
    std::size_t eventCount = 0;
};
