#include "engine/dsp/VectorFunctions.h"

#include "engine/dsp/VectorPrimitives.h"

#include <cmath>

void multiplyAdd (const float* a, const float* b, const float* c, float* dst, std::size_t count)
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

void scaleAdd (const float* src, float k, const float* c, float* dst, std::size_t count)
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

void interpolateTable (const float* positions, const float* table, std::size_t tableSize, float* out, std::size_t count)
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

void thresholdSquare (const float* src, float threshold, float level, float* dst, std::size_t count)
{
    constexpr float smallestNormal = 1.1754944e-38f;
    const float upper = threshold + smallestNormal;

    for (std::size_t i = 0; i < count; ++i)
    {
        const float x = src[i];
        dst[i] = x < threshold ? -level : (x > upper ? level : x);
    }
}

void notesToFrequencies (float* data, std::size_t count)
{
    vec::multiplyConstant (data, 0.0577622652053833f, data, count);
    vec::exp (data, data, count);
    vec::multiplyConstant (data, 8.175799369812012f, data, count);
}

void frequenciesToNotes (float* data, std::size_t count)
{
    vec::multiplyConstant (data, 0.12231220304965973f, data, count);
    vec::ln (data, data, count);
    vec::multiplyConstant (data, 17.312339782714844f, data, count);
}

bool isConstant (const float* data, std::size_t count)
{
    float lowest, highest;
    vec::minMax (data, count, lowest, highest);
    return lowest == highest;
}
