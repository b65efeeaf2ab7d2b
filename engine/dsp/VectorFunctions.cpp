/*
 * Block helpers built on the vec primitives, plus scans that test whether a block is constant or
 * bounded. The note and hertz conversions first ask isConstant: a constant block is converted once
 * and filled, and any other block runs in place through expScaledBlock or through the three vec
 * passes around lnBlock. On x86 dispatch builds, isConstantAt chooses an AVX2 or an SSE scan on
 * every call from CpuFeatures; elsewhere it shares the run-based holdsForAll loop with isAtMost.
 */
#include "engine/dsp/VectorFunctions.h"

#include "engine/dsp/CpuFeatures.h"
#include "engine/dsp/VectorExp.h"
#include "engine/dsp/VectorPrimitives.h"

#include <algorithm>
#include <cmath>

#if BRIMTAL_X86_DISPATCH
#include <immintrin.h>
#endif

BRIMTAL_AVX2_CLONES void multiplyAdd (const float* a, const float* b, const float* c, float* dst, std::size_t count)
{
    // The in-place branch is needed because the two-pass form writes a * b into dst first, which
    // would overwrite c before it is added.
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
    // Below last, floor (x) is at most last - 1, so index + 1 never passes tableSize - 1.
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
            // Example: x = 2.25 with table[2] = 1 and table[3] = 3 gives index 2, f = 0.25 and 1 *
            // 0.75 + 0.25 * 3 = 1.5. The second product is rounded to float before widening, while
            // the first is formed in double; changing either changes last bits.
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
    // With threshold 0, upper is the smallest normal, so zero and denormal inputs pass through
    // unchanged. With threshold 0.5 the sum rounds back to 0.5, so only exactly 0.5 passes. A NaN
    // input fails both tests and is passed on.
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
    // expScaledBlock matches multiply, expBlock and multiply bit for bit, and expBlock matches
    // std::exp on glibc, so the value filled here equals the per-element result there.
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
        // failed is ORed over the whole run with no early exit, so the inner loop can vectorise,
        // and it is checked once per run. An empty block gives true.
        unsigned failed = 0;
        for (std::size_t k = i; k < end; ++k)
            failed |= ! pass (data[k]);
        if (failed != 0)
            return false;
    }
    return true;
}
} // namespace

#if BRIMTAL_X86_DISPATCH
namespace
{
// The whole-block scan of isConstantAt, which constant blocks (the usual case where it is asked)
// go through to the end: 32 (or 64) elements per test, and the last few as the full group that
// ends the block, which looks at some elements twice and changes no answer. A NaN compares
// unequal to everything.
bool equalScanBaseline (const float* data, std::size_t count, float value) noexcept
{
    if (count < 4)
        return holdsForAll (data, count, [value] (float x) { return x == value; });
    const __m128 v = _mm_set1_ps (value);
    const auto differs = [&v, data] (std::size_t i) { return _mm_cmpneq_ps (_mm_loadu_ps (data + i), v); };
    std::size_t i = 0;
    // Example, count 37: this loop covers 0 to 31 and the 4-wide loop covers 32 to 35. The final
    // group starts at 33, so it covers 36 and tests 33 to 35 again.
    for (; i + 32 <= count; i += 32)
    {
        __m128 d = _mm_or_ps (_mm_or_ps (differs (i), differs (i + 4)), _mm_or_ps (differs (i + 8), differs (i + 12)));
        d = _mm_or_ps (d, _mm_or_ps (_mm_or_ps (differs (i + 16), differs (i + 20)),
                                     _mm_or_ps (differs (i + 24), differs (i + 28))));
        if (_mm_movemask_ps (d) != 0)
            return false;
    }
    for (; i + 4 <= count; i += 4)
        if (_mm_movemask_ps (differs (i)) != 0)
            return false;
    // The i == count test skips the overlapping group when count is a multiple of 4. count is at
    // least 4 here, so count - 4 is in range.
    return i == count || _mm_movemask_ps (differs (count - 4)) == 0;
}

BRIMTAL_TARGET_AVX2 inline __m256 differsWide (const float* data, __m256 v) noexcept
{
    return _mm256_cmp_ps (_mm256_loadu_ps (data), v, _CMP_NEQ_UQ);
}

BRIMTAL_TARGET_AVX2 bool equalScanWide (const float* data, std::size_t count, float value) noexcept
{
    if (count < 8)
        return equalScanBaseline (data, count, value);
    const __m256 v = _mm256_set1_ps (value);
    std::size_t i = 0;
    for (; i + 64 <= count; i += 64)
    {
        const float* x = data + i;
        __m256 d = _mm256_or_ps (_mm256_or_ps (differsWide (x, v), differsWide (x + 8, v)),
                                 _mm256_or_ps (differsWide (x + 16, v), differsWide (x + 24, v)));
        d = _mm256_or_ps (d, _mm256_or_ps (_mm256_or_ps (differsWide (x + 32, v), differsWide (x + 40, v)),
                                           _mm256_or_ps (differsWide (x + 48, v), differsWide (x + 56, v))));
        if (! _mm256_testz_ps (d, d))
            return false;
    }
    for (; i + 8 <= count; i += 8)
    {
        const __m256 d = differsWide (data + i, v);
        if (! _mm256_testz_ps (d, d))
            return false;
    }
    // This load runs even when i == count; count is at least 8 here, so it stays in range.
    // Example, count 20: the 8-wide loop covers 0 to 15 and this group covers 12 to 19.
    const __m256 d = differsWide (data + count - 8, v);
    return i == count || _mm256_testz_ps (d, d);
}
} // namespace

bool isConstantAt (const float* data, std::size_t count, float value)
{
    return CpuFeatures::hasAvx2Fma() ? equalScanWide (data, count, value) : equalScanBaseline (data, count, value);
}
#else
bool isConstantAt (const float* data, std::size_t count, float value)
{
    return holdsForAll (data, count, [value] (float x) { return x == value; });
}
#endif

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

    // An empty block also comes here and reports false, although isConstant would call it
    // constant.
    expScaledBlock (data, 0.0577622652053833f, 8.175799369812012f, data, count);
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
