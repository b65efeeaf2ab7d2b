/*
 * A fixed ring of 1024 messages. add() appends at first + count, place() stamps due samples on the
 * newest unplaced messages, and both take functions pop from first.
 */
#include "engine/kernel/ControllerSchedule.h"

#include <algorithm>

// The channel bits are masked off. Channel pressure needs two bytes; pitch bend and controllers 1
// and 74 need three.
bool ControllerSchedule::holds (const uint8_t* bytes, int length) noexcept
{
    if (bytes == nullptr || length < 2)
        return false;
    const int status = bytes[0] & 0xF0;
    if (status == 0xD0)
        return true;
    if (length < 3)
        return false;
    return status == 0xE0 || (status == 0xB0 && (bytes[1] == 1 || bytes[1] == 74));
}

bool ControllerSchedule::add (const uint8_t* bytes, int length, int64_t time, int64_t samplePosition) noexcept
{
    if (count == capacity)
        return false;

    Message& m = messages[(first + count) % capacity];
    m = Message {};
    m.length = (uint8_t) std::min (length, 3);
    std::copy (bytes, bytes + m.length, m.bytes);
    m.time = time;
    m.samplePosition = samplePosition;
    ++count;
    return true;
}

void ControllerSchedule::place (uint64_t now, uint64_t startSample) noexcept
{
    // Walks from newest to oldest and stops at the first placed message, because placed messages
    // are always older than unplaced ones.
    for (std::size_t i = count; i-- > 0;)
    {
        Message& m = at (i);
        if (m.placed)
            break; // the rest were placed before

        const int64_t offset = std::max<int64_t> (0, m.samplePosition - (int64_t) startSample);
        const uint64_t sample = now + (uint64_t) offset;
        // Rounds up to the grid: a now of 1000 plus an offset of 5 gives 1005, which is due at
        // 1024.
        m.due = (sample + grid - 1) / grid * grid;
        m.placed = true;
    }
}

bool ControllerSchedule::takeDue (uint64_t now, Message& message) noexcept
{
    // Only the head is checked; a later message never overtakes it.
    if (count == 0 || ! at (0).placed || at (0).due > now)
        return false;
    return takeOldest (message);
}

bool ControllerSchedule::takeOldest (Message& message) noexcept
{
    if (count == 0)
        return false;
    message = at (0);
    first = (first + 1) % capacity;
    --count;
    return true;
}
