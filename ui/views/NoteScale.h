#pragma once

// Frequencies placed on the note scale between a range's ends: equal musical intervals take equal
// distances, so a crossover or cutoff handle moves by octaves, not by hertz.

#include "engine/parameters/NoteFrequency.h"
#include "ui/views/ParameterRangeInfo.h"

namespace NoteScale
{
// Where `frequency` lies between the range's start (0) and end (1); not clamped.
inline float proportionOf (float frequency, const ParameterRangeInfo& range)
{
    const float noteStart = frequencyToNote (range.start);
    return (frequencyToNote (frequency) - noteStart) / (frequencyToNote (range.end) - noteStart);
}

// The frequency at `proportion` of the way from the range's start to its end.
inline float frequencyAt (float proportion, const ParameterRangeInfo& range)
{
    const float noteStart = frequencyToNote (range.start);
    return noteToFrequency (noteStart + proportion * (frequencyToNote (range.end) - noteStart));
}
} // namespace NoteScale
