#pragma once

// A host block is rendered in segments that start at every message that changes which notes
// sound (MidiKernel::changesSoundingNotes: notes, the sustain pedal, and the channel mode messages
// that end notes or let the pedal go), so each acts on its exact sample. The continuous
// controllers come with the segment that holds them and the kernel holds each until its own
// sample (within 32 samples); the rest act at the start of their segment.

#include "engine/kernel/MidiKernel.h"

#include <juce_audio_basics/juce_audio_basics.h>

#include <cstdint>

struct BlockSegment
{
    uint64_t start = 0;
    uint64_t end = 0;
};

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
        if (MidiKernel::changesSoundingNotes (metadata.data, metadata.numBytes) && position != segment.start)
        {
            segment.end = position;
            onSegment (segment);
            segment = { position, length };
        }

        onEvent (metadata.data, metadata.numBytes, position);
    }

    onSegment (segment);
}
