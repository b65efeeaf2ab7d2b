#pragma once

// Block-level helpers shared by the oscillators, the LFO, the voice's modulation router and
// the editor's sample view. Counts are at most one engine block (4096); nothing allocates.

#include <cstddef>

// dst = a * b + c. With c == dst the sum accumulates in place.
void multiplyAdd (const float* a, const float* b, const float* c, float* dst, std::size_t count);

// dst = k * src + c. With c == dst the sum accumulates in place.
void scaleAdd (const float* src, float k, const float* c, float* dst, std::size_t count);

// Linear interpolation of fractional positions into a table, clamped to its first and last
// entries; a NaN position reads the last entry.
void interpolateTable (const float* positions, const float* table, std::size_t tableSize, float* out, std::size_t count);

// A naive square from a ramp: -level below threshold, level above it, the input on the edge.
void thresholdSquare (const float* src, float threshold, float level, float* dst, std::size_t count);

// In place, note numbers to hertz and back (note 0 = 8.175799 Hz), without the scalar
// functions' range guards. They return true when the block was constant (and still is), so a
// caller can pass that on.
bool notesToFrequencies (float* data, std::size_t count);
bool frequenciesToNotes (float* data, std::size_t count);

// True when every element equals `value` (a NaN never does).
bool isConstantAt (const float* data, std::size_t count, float value);

// True when every element is equal; any NaN makes it false. The constant fast paths of the DSP
// blocks ask this before they work per sample, many times per block, and most blocks that vary
// differ at their end or middle: those two are looked at here, without a call, before the scan.
inline bool isConstant (const float* data, std::size_t count)
{
    if (count == 0)
        return true;
    const float first = data[0];
    return data[count - 1] == first && data[count / 2] == first && isConstantAt (data, count, first);
}

// True when no element is above `level` (a NaN is not at most anything).
bool isAtMost (const float* data, std::size_t count, float level);
