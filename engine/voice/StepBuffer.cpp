/*
 * Fills a block with the held value, overwritten from each queued event's offset on; the last
 * value carries into the next block.
 */
#include "engine/voice/StepBuffer.h"

#include "engine/dsp/VectorPrimitives.h"

#include <algorithm>

void StepBuffer::addEvent (float v, uint64_t offset) noexcept
{
    if (eventCount > 0 && events[eventCount - 1].offset == offset)
    {
        events[eventCount - 1].value = v;
        return;
    }

    if (eventCount == maxEvents)
    {
        events[maxEvents - 1] = { v, offset };
        return;
    }

    events[eventCount++] = { v, offset };
}

const float* StepBuffer::render (uint64_t n) noexcept
{
    n = std::min<uint64_t> (n, kMaxBlockSize);
    vec::set (value, buffer, (std::size_t) n);

    for (std::size_t i = 0; i < eventCount; ++i)
    {
        // An offset of 70 with n 64 clamps to 64: no sample changes, yet the value still carries
        // over.
        const auto offset = std::min<uint64_t> (events[i].offset, n);
        vec::set (events[i].value, buffer + offset, (std::size_t) (n - offset));
        value = events[i].value;
    }

    eventCount = 0;
    return buffer;
}
