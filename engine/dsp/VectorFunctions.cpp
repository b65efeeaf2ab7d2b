#include "engine/dsp/VectorFunctions.h"

#include "engine/dsp/CpuFeatures.h"
#include "engine/dsp/VectorPrimitives.h"

#include <algorithm>
#include <cmath>

BRIMTAL_AVX2_CLONES void multiplyAdd (const float* a, const float* b, const float* c, float* dst, std::size_t count)
{
    if (c == dst)
    {
        for (std::size_t i = 0; i < count; ++i)
            dst[i] += a[i] * b[i];
        return;
    }

    vec::multiply (a, b, dst, count);
    vec::add (dst, c, dst, count);
}

BRIMTAL_AVX2_CLONES void scaleAdd (const float* src, float k, const float* c, float* dst, std::size_t count)
{
    if (c == dst)
    {
        for (std::size_t i = 0; i < count; ++i)
            dst[i] += k * src[i];
        return;
    }

    vec::multiplyConstant (src, k, dst, count);
    vec::add (dst, c, dst, count);
}

BRIMTAL_AVX2_CLONES void interpolateTable (const float* positions, const float* table, std::size_t tableSize, float* out, std::size_t count)
{
    const float last = (float) (tableSize - 1);

    for (std::size_t i = 0; i < count; ++i)
    {
        const float x = positions[i];

        if (x < 0.0f)
        {
            out[i] = table[0];
        }
        else if (x < last)
        {
            const float c = std::floor (x);
            const float f = x - c;
            const auto index = (std::size_t) c;
            out[i] = (float) ((double) table[index] * (double) (1.0f - f) + (double) (f * table[index + 1]));
        }
        else
        {
            out[i] = table[tableSize - 1];
        }
    }
}

BRIMTAL_AVX2_CLONES void thresholdSquare (const float* src, float threshold, float level, float* dst, std::size_t count)
{
    constexpr float smallestNormal = 1.1754944e-38f;
    const float upper = threshold + smallestNormal;

    for (std::size_t i = 0; i < count; ++i)
    {
        const float x = src[i];
        dst[i] = x < threshold ? -level : (x > upper ? level : x);
    }
}

namespace
{
// One element through the same three steps as the per-sample path below.
float noteToHertz (float note)
{
    return std::exp (note * 0.0577622652053833f) * 8.175799369812012f;
}

float hertzToNote (float hertz)
{
    return std::log (hertz * 0.12231220304965973f) * 17.312339782714844f;
}

// True when pass (x) holds for every element. The elements are looked at in short runs whose
// test the compiler vectorises, and the scan stops after the first run that fails, so a buffer
// that changes early costs little.
template <typename Predicate>
[[gnu::always_inline]] inline bool holdsForAll (const float* data, std::size_t count, Predicate pass)
{
    constexpr std::size_t run = 64;
    for (std::size_t i = 0; i < count; i += run)
    {
        const std::size_t end = std::min (count, i + run);
        unsigned failed = 0;
        for (std::size_t k = i; k < end; ++k)
            failed |= ! pass (data[k]);
        if (failed != 0)
            return false;
    }
    return true;
}
} // namespace

BRIMTAL_AVX2_CLONES bool isConstant (const float* data, std::size_t count)
{
    if (count == 0)
        return true;
    const float first = data[0];
    return holdsForAll (data, count, [first] (float x) { return x == first; });
}

BRIMTAL_AVX2_CLONES bool isConstantAt (const float* data, std::size_t count, float value)
{
    return holdsForAll (data, count, [value] (float x) { return x == value; });
}

BRIMTAL_AVX2_CLONES bool isAtMost (const float* data, std::size_t count, float level)
{
    return holdsForAll (data, count, [level] (float x) { return x <= level; });
}

bool notesToFrequencies (float* data, std::size_t count)
{
    // A held note is one exp for the whole block.
    if (count > 0 && isConstant (data, count))
    {
        vec::set (noteToHertz (data[0]), data, count);
        return true;
    }

    vec::multiplyConstant (data, 0.0577622652053833f, data, count);
    vec::exp (data, data, count);
    vec::multiplyConstant (data, 8.175799369812012f, data, count);
    return false;
}

bool frequenciesToNotes (float* data, std::size_t count)
{
    if (count > 0 && isConstant (data, count))
    {
        vec::set (hertzToNote (data[0]), data, count);
        return true;
    }

    vec::multiplyConstant (data, 0.12231220304965973f, data, count);
    vec::ln (data, data, count);
    vec::multiplyConstant (data, 17.312339782714844f, data, count);
    return false;
}
