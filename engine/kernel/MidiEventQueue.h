#pragma once

// A bounded lock-free queue of short MIDI messages, any number of writers, one reader. The
// on-screen keyboard and wheels write from the message thread; the kernel reads at the start of
// its next render call, so the messages keep their order and never touch a structure the audio
// thread is using. Fixed storage: a full queue refuses a message instead of allocating.

#include <array>
#include <atomic>
#include <cstddef>
#include <cstdint>

class MidiEventQueue
{
public:
    struct Event
    {
        uint8_t bytes[3] = { 0, 0, 0 };
        uint8_t length = 0;
        int64_t time = 0;
    };

    MidiEventQueue();

    // Any thread. False when the queue is full or the message is empty.
    bool push (const uint8_t* bytes, int length, int64_t time) noexcept;

    // The reader's thread only.
    bool pop (Event& event) noexcept;

    // Any thread: how many more messages the queue takes at least (the reader may have made more
    // room meanwhile). A writer that must always find room for some messages keeps it free.
    std::size_t freeSpace() const noexcept;

private:
    static constexpr std::size_t capacity = 1024; // a power of two

    struct Cell
    {
        std::atomic<std::size_t> sequence;
        Event event;
    };

    // The audio thread must never wait on the writers: no atomic here may hide a lock.
    static_assert (std::atomic<std::size_t>::is_always_lock_free, "the MIDI hand-over needs lock-free atomics");

    std::array<Cell, capacity> cells;
    alignas (64) std::atomic<std::size_t> writePosition { 0 };
    alignas (64) std::atomic<std::size_t> readPosition { 0 };
};
