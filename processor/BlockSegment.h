#pragma once

// A host block is rendered in segments that start at every note-on and note-off, and at the
// channel mode messages that end notes or let the pedal go (120 all sound off, 121 reset all
// controllers, 123 all notes off), so notes start and stop on their exact sample; other
// controllers, pressure and bend take effect at the start of the segment they fall in.

#include <juce_audio_basics/juce_audio_basics.h>

#include <cstdint>

struct BlockSegment
{
    uint64_t start = 0;
    uint64_t end = 0;
};

inline bool startsOrEndsNotes (const juce::uint8* data, int size) noexcept
{
    const int status = data[0] & 0xF0;
    if (status == 0x80 || status == 0x90)
        return true;
    return status == 0xB0 && size >= 3 && (data[1] == 120 || data[1] == 121 || data[1] == 123);
}

// Walks the host MIDI in order without allocating: onEvent (bytes, size, samplePosition) for each
// event of a segment, then onSegment (segment) once that segment's events have been handed over.
template <typename OnEvent, typename OnSegment>
void forEachBlockSegment (const juce::MidiBuffer& midi, int numSamples, OnEvent&& onEvent, OnSegment&& onSegment)
{
    const auto length = (uint64_t) std::max (0, numSamples);
    BlockSegment segment { 0, length };

    for (const auto metadata : midi)
    {
        if (metadata.numBytes <= 0)
            continue;

        const auto position = (uint64_t) juce::jlimit (0, std::max (0, numSamples - 1), metadata.samplePosition);
        if (startsOrEndsNotes (metadata.data, metadata.numBytes) && position != segment.start)
        {
            segment.end = position;
            onSegment (segment);
            segment = { position, length };
        }

        onEvent (metadata.data, metadata.numBytes, position);
    }

    onSegment (segment);
}
