/*
 * Keeps short MIDI messages in a fixed ring of cells, each carrying a sequence number that says
 * whose turn the cell is. A writer claims a position by compare-and-swap on writePosition, fills
 * the cell, then publishes it by storing position + 1. The one reader takes the cell at
 * readPosition once it sees that number, then frees it for the writer one lap later by storing
 * position + capacity.
 */
#include "engine/kernel/MidiEventQueue.h"

#include <algorithm>

MidiEventQueue::MidiEventQueue()
{
    // Cell i starts with sequence i, so the writer that claims position i finds the cell free on
    // the first lap.
    for (std::size_t i = 0; i < capacity; ++i)
        cells[i].sequence.store (i, std::memory_order_relaxed);
}

bool MidiEventQueue::push (const uint8_t* bytes, int length, int64_t time) noexcept
{
    if (bytes == nullptr || length <= 0)
        return false;

    std::size_t position = writePosition.load (std::memory_order_relaxed);
    for (;;)
    {
        Cell& cell = cells[position & (capacity - 1)];
        const std::size_t sequence = cell.sequence.load (std::memory_order_acquire);
        const auto difference = (std::ptrdiff_t) sequence - (std::ptrdiff_t) position;

        // Zero means the cell is free for this position. Negative means it still holds a message
        // from a lap earlier that the reader has not taken. Positive means another writer already
        // claimed this position.
        if (difference == 0)
        {
            // On failure, compare_exchange_weak loads the current write position into position, so
            // the loop retries there.
            if (writePosition.compare_exchange_weak (position, position + 1, std::memory_order_relaxed))
            {
                // A message longer than three bytes keeps only its first three.
                const int n = std::min (length, 3);
                cell.event = Event {};
                std::copy (bytes, bytes + n, cell.event.bytes);
                cell.event.length = (uint8_t) n;
                cell.event.time = time;
                // Storing position + 1 is what lets the reader see the cell; until then the reader
                // treats it as empty.
                cell.sequence.store (position + 1, std::memory_order_release);
                return true;
            }
        }
        else if (difference < 0)
        {
            return false; // full
        }
        else
        {
            position = writePosition.load (std::memory_order_relaxed);
        }
    }
}

bool MidiEventQueue::pop (Event& event) noexcept
{
    const std::size_t position = readPosition.load (std::memory_order_relaxed);
    Cell& cell = cells[position & (capacity - 1)];
    const std::size_t sequence = cell.sequence.load (std::memory_order_acquire);

    if ((std::ptrdiff_t) sequence - (std::ptrdiff_t) (position + 1) < 0)
        return false; // empty

    event = cell.event;
    // Cell 5 with capacity 1024 becomes sequence 1029, free for the writer at position 1029.
    cell.sequence.store (position + capacity, std::memory_order_release);
    readPosition.store (position + 1, std::memory_order_relaxed);
    return true;
}

std::size_t MidiEventQueue::freeSpace() const noexcept
{
    // The read position first: the reader never passes the writers, so this counts no more free
    // cells than there are.
    const std::size_t read = readPosition.load (std::memory_order_acquire);
    const std::size_t written = writePosition.load (std::memory_order_acquire);
    if (written < read)
        return 0; // a stale view of another writer's position: claim no room
    // The difference counts positions that writers have claimed, including cells not yet filled.
    const std::size_t used = written - read;
    return used >= capacity ? 0 : capacity - used;
}
