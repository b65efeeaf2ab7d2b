#pragma once

// The continuous controllers a host block brings (mod wheel, slide, channel pressure, pitch bend),
// each held until its own sample, so that the same MIDI gives the same audio whatever the host's
// block sizes. Each takes effect at the first line of a 32-sample grid laid over the kernel's own
// timeline (the samples it has rendered) on or after its sample: at most 31 samples late, and
// however dense a stream (an MPE controller's pressure on every channel), a smoother takes at
// most one new value every 32 samples. The kernel hands each message due inside a render call to
// the smoothers with its sample, and does not cut the call. A message that acts at its own sample
// (a note, the pedal) first lets the controllers that came before it take effect, so the two keep
// the order they came in.
//
// Audio thread only. Fixed storage: a full schedule refuses a message; the caller then takes the
// oldest at once to make room.

#include <array>
#include <cstddef>
#include <cstdint>

class ControllerSchedule
{
public:
    static constexpr uint64_t grid = 32;

    struct Message
    {
        uint8_t bytes[3] = {};
        uint8_t length = 0;
        int64_t time = 0;
        int64_t samplePosition = 0; // in the host block, until placed
        uint64_t due = 0;           // on the timeline, once placed
        bool placed = false;
    };

    // Whether the message is a controller that waits here for its sample.
    static bool holds (const uint8_t* bytes, int length) noexcept;

    // False when the schedule is full.
    bool add (const uint8_t* bytes, int length, int64_t time, int64_t samplePosition) noexcept;

    // Puts the messages added since the last call on the timeline: the render call that holds them
    // starts at `now` on the timeline and at `startSample` in the host block.
    void place (uint64_t now, uint64_t startSample) noexcept;

    // Takes the oldest message: with takeDue only when it is due by `now`. Messages are due in
    // the order they came.
    bool takeDue (uint64_t now, Message& message) noexcept;
    bool takeOldest (Message& message) noexcept;

    void clear() noexcept { first = count = 0; }

private:
    static constexpr std::size_t capacity = 1024;

    Message& at (std::size_t i) noexcept { return messages[(first + i) % capacity]; }
    const Message& at (std::size_t i) const noexcept { return messages[(first + i) % capacity]; }

    std::array<Message, capacity> messages;
    std::size_t first = 0, count = 0;
};
