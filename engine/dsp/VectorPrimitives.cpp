/*
 * Element-wise loops over float arrays, written plainly so the compiler can vectorise them. The
 * memory functions hand off to memset, memcpy and memmove behind guards for empty and self-copying
 * calls. exp, ln, tanh, sin, cos and tan forward to their block forms and take on those contracts.
 * The rest are single loops or reductions that keep no state, so they can be called in any order.
 */
#include "engine/dsp/VectorPrimitives.h"

#include "engine/dsp/CpuFeatures.h"
#include "engine/dsp/FloatBits.h"
#include "engine/dsp/PhaseWrap.h"
#include "engine/dsp/VectorExp.h"
#include "engine/dsp/VectorLog.h"
#include "engine/dsp/VectorSinCos.h"
#include "engine/dsp/VectorTan.h"
#include "engine/dsp/VectorTanh.h"

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <cstring>

namespace vec
{
BRIMTAL_AVX2_CLONES void set (float value, float* dst, std::size_t n)
{
    for (std::size_t i = 0; i < n; ++i)
        dst[i] = value;
}

void zero (float* dst, std::size_t n)
{
    // Passing a null pointer to memset or memcpy is undefined even for zero bytes, so this guard
    // lets an empty call carry null.
    if (n > 0)
        std::memset (dst, 0, n * sizeof (float));
}

void copy (const float* src, float* dst, std::size_t n)
{
    // memcpy may not be given overlapping ranges, so an exact in-place call is skipped; ranges
    // that only partly overlap need move.
    if (n > 0 && src != dst)
        std::memcpy (dst, src, n * sizeof (float));
}

void move (const float* src, float* dst, std::size_t n)
{
    if (n > 0 && src != dst)
        std::memmove (dst, src, n * sizeof (float));
}

BRIMTAL_AVX2_CLONES void ramp (float offset, float slope, float* dst, std::size_t n)
{
    // Each element is computed from i rather than by adding slope again and again, so error does
    // not build up along the block. (float) i is exact up to 2^24.
    for (std::size_t i = 0; i < n; ++i)
        dst[i] = offset + (float) i * slope;
}

BRIMTAL_AVX2_CLONES void add (const float* a, const float* b, float* dst, std::size_t n)
{
    for (std::size_t i = 0; i < n; ++i)
        dst[i] = a[i] + b[i];
}

BRIMTAL_AVX2_CLONES void subtract (const float* a, const float* b, float* dst, std::size_t n)
{
    for (std::size_t i = 0; i < n; ++i)
        dst[i] = a[i] - b[i];
}

BRIMTAL_AVX2_CLONES void multiply (const float* a, const float* b, float* dst, std::size_t n)
{
    for (std::size_t i = 0; i < n; ++i)
        dst[i] = a[i] * b[i];
}

BRIMTAL_AVX2_CLONES void divide (const float* a, const float* b, float* dst, std::size_t n)
{
    for (std::size_t i = 0; i < n; ++i)
        dst[i] = a[i] / b[i];
}

BRIMTAL_AVX2_CLONES void addConstant (const float* src, float k, float* dst, std::size_t n)
{
    for (std::size_t i = 0; i < n; ++i)
        dst[i] = src[i] + k;
}

BRIMTAL_AVX2_CLONES void subtractConstant (const float* src, float k, float* dst, std::size_t n)
{
    for (std::size_t i = 0; i < n; ++i)
        dst[i] = src[i] - k;
}

BRIMTAL_AVX2_CLONES void subtractFromConstant (float k, const float* src, float* dst, std::size_t n)
{
    for (std::size_t i = 0; i < n; ++i)
        dst[i] = k - src[i];
}

BRIMTAL_AVX2_CLONES void multiplyConstant (const float* src, float k, float* dst, std::size_t n)
{
    for (std::size_t i = 0; i < n; ++i)
        dst[i] = src[i] * k;
}

BRIMTAL_AVX2_CLONES void divideConstant (const float* src, float k, float* dst, std::size_t n)
{
    for (std::size_t i = 0; i < n; ++i)
        dst[i] = src[i] / k;
}

// The comparisons below are written so that a NaN input stays NaN, as a vector
// library's min/max would pass it on; callers that must not see NaN check for it.
BRIMTAL_AVX2_CLONES void minimum (const float* a, const float* b, float* dst, std::size_t n)
{
    for (std::size_t i = 0; i < n; ++i)
        dst[i] = b[i] < a[i] ? b[i] : a[i];
}

BRIMTAL_AVX2_CLONES void maximum (const float* a, const float* b, float* dst, std::size_t n)
{
    for (std::size_t i = 0; i < n; ++i)
        dst[i] = b[i] > a[i] ? b[i] : a[i];
}

BRIMTAL_AVX2_CLONES void clamp (const float* src, float low, float high, float* dst, std::size_t n)
{
    for (std::size_t i = 0; i < n; ++i)
    {
        const float x = src[i];
        // A NaN fails both tests and is passed on. If low > high, the low test wins: low 2, high 1
        // and x 1.5 give 2.
        dst[i] = x < low ? low : (x > high ? high : x);
    }
}

BRIMTAL_AVX2_CLONES void thresholdLessThan (const float* src, float level, float* dst, std::size_t n)
{
    for (std::size_t i = 0; i < n; ++i)
        dst[i] = src[i] < level ? level : src[i];
}

BRIMTAL_AVX2_CLONES void thresholdGreaterThan (const float* src, float level, float* dst, std::size_t n)
{
    for (std::size_t i = 0; i < n; ++i)
        dst[i] = src[i] > level ? level : src[i];
}

BRIMTAL_AVX2_CLONES void abs (const float* src, float* dst, std::size_t n)
{
    for (std::size_t i = 0; i < n; ++i)
        dst[i] = std::fabs (src[i]);
}

BRIMTAL_AVX2_CLONES float maxAbs (const float* src, std::size_t n)
{
    // Magnitudes compare as their bit patterns, and an integer maximum vectorises where a float
    // one (with its NaN rules) does not. NaNs count as 0, as a float maximum passes them over.
    constexpr int32_t infinityBits = 0x7f800000;
    int32_t m = 0;
    for (std::size_t i = 0; i < n; ++i)
    {
        // Masking the sign leaves the magnitude, and non-negative floats order like their bit
        // patterns read as integers: 3.0f ranks above 2.5f either way. Infinity is kept, and an
        // empty block returns +0.
        int32_t bits = floatBits (src[i]) & 0x7fffffff;
        bits = bits > infinityBits ? 0 : bits;
        m = m < bits ? bits : m;
    }
    return floatFromBits (m);
}

BRIMTAL_AVX2_CLONES void minMax (const float* src, std::size_t n, float& lowest, float& highest)
{
    if (n == 0)
    {
        lowest = highest = 0.0f;
        return;
    }

    float lo = src[0], hi = src[0];
    bool sawNaN = false;
    for (std::size_t i = 0; i < n; ++i)
    {
        const float x = src[i];
        // x != x is true only for a NaN. A NaN never wins either comparison, so without this flag
        // it would drop out, or stay in lo and hi if it were src[0]. Both outputs become NaN
        // instead.
        sawNaN |= (x != x);
        lo = x < lo ? x : lo;
        hi = x > hi ? x : hi;
    }

    if (sawNaN)
        lo = hi = std::nanf ("");
    lowest = lo;
    highest = hi;
}

BRIMTAL_AVX2_CLONES float sum (const float* src, std::size_t n)
{
    // Each float is exact in double, and the sum rounds only once, at the end. In float, 16777216
    // + 1 + 1 stays at 16777216; here it reaches 16777218.
    double s = 0.0;
    for (std::size_t i = 0; i < n; ++i)
        s += src[i];
    return (float) s;
}

BRIMTAL_AVX2_CLONES void square (const float* src, float* dst, std::size_t n)
{
    for (std::size_t i = 0; i < n; ++i)
        dst[i] = src[i] * src[i];
}

BRIMTAL_AVX2_CLONES void sqrt (const float* src, float* dst, std::size_t n)
{
    for (std::size_t i = 0; i < n; ++i)
        dst[i] = std::sqrt (src[i]);
}

BRIMTAL_AVX2_CLONES void pow (const float* src, float exponent, float* dst, std::size_t n)
{
    // There is no block form for pow, so std::pow runs on each element.
    for (std::size_t i = 0; i < n; ++i)
        dst[i] = std::pow (src[i], exponent);
}

void exp (const float* src, float* dst, std::size_t n)
{
    expBlock (src, dst, n);
}

void ln (const float* src, float* dst, std::size_t n)
{
    lnBlock (src, dst, n);
}

void tanh (const float* src, float* dst, std::size_t n)
{
    tanhBlock (src, dst, n);
}

void sin (const float* src, float* dst, std::size_t n)
{
    sinBlock (src, dst, n);
}

void cos (const float* src, float* dst, std::size_t n)
{
    cosBlock (src, dst, n);
}

void tan (const float* src, float* dst, std::size_t n)
{
    tanBlock (src, dst, n);
}

BRIMTAL_AVX2_CLONES void wrapPhase (const float* src, float* dst, std::size_t n)
{
    for (std::size_t i = 0; i < n; ++i)
        dst[i] = wrapFloatPhase (src[i]);
}
} // namespace vec
