#include "engine/dsp/WaveformTables.h"

#include "engine/dsp/CpuFeatures.h"
#include "engine/dsp/FloatBits.h"
#include "engine/dsp/VectorPrimitives.h"

#include <algorithm>
#include <vector>

// The AVX2 form of readBlock(), chosen at start-up. The sanitizer and clang builds keep the plain
// form alone, so that every table read there is a checked scalar load.
#if BRIMTAL_X86_DISPATCH && ! defined(BRIMTAL_NO_AVX2_CLONES) && ! defined(__clang__)
#define BRIMTAL_WIDE_TABLE_READS 1
#include <immintrin.h>
#else
#define BRIMTAL_WIDE_TABLE_READS 0
#endif

namespace
{
constexpr double twoPi = 6.283185307179586476925;

// Row k differs from row k - 1 by one harmonic, so the rows are built by adding one harmonic
// at a time to a running sum (in double precision) and scaling a copy of it: 735 x 1024 terms
// per table instead of the quarter-billion of summing every row from scratch.
template <typename HarmonicWeight>
void buildTable (float* table, const std::vector<double>& sine, HarmonicWeight weight)
{
    constexpr int length = WaveformTables::rowLength;
    std::vector<double> sum (length, 0.0);

    std::fill (table, table + length, 0.0f); // row 0: no harmonics

    for (int k = 1; k < WaveformTables::rowCount; ++k)
    {
        if (const double w = weight (k); w != 0.0)
            for (int i = 0; i < length; ++i)
                sum[(std::size_t) i] += w * sine[(std::size_t) ((k * i) % length)];

        double peak = 0.0;
        for (double v : sum)
            peak = std::max (peak, std::abs (v));

        float* row = table + (std::size_t) k * length;
        for (int i = 0; i < length; ++i)
            row[i] = peak > 0.0 ? (float) (sum[(std::size_t) i] / peak) : 0.0f;
    }

    table[WaveformTables::tableSize] = 0.0f;
}
} // namespace

namespace
{
// rowFor() in two passes, the clamp before the division, so that no branch holds the division
// and the compiler vectorises both.
[[gnu::always_inline]] inline void clampFrequencies (const float* frequencies, float* safe, unsigned n) noexcept
{
    constexpr float lowest = WaveformTables::bandLimit / (float) WaveformTables::rowCount;
    for (unsigned i = 0; i < n; ++i)
        safe[i] = frequencies[i] > lowest ? frequencies[i] : lowest;
}

[[gnu::always_inline]] inline void rowsForClamped (const float* safe, int32_t* rows, unsigned n) noexcept
{
    constexpr int32_t last = WaveformTables::rowCount - 1;
    for (unsigned i = 0; i < n; ++i)
    {
        const int32_t row = (int32_t) (WaveformTables::bandLimit / safe[i]) & ~1;
        rows[i] = row < last ? row : last;
    }
}
} // namespace

namespace
{
// readBlock() works over stretches of at most 64 phases, in plain loops whose choices are made
// on bits, so that nothing that could trap (a conversion, a division) sits in a branch and the
// compiler vectorises every pass but the look-ups.
constexpr unsigned readStretch = 64;

// The table index and fraction of each phase. A position outside the range read()
// interpolates in (or NaN) is replaced by +0 before it is converted. Where read() returns a
// table value as it stands (outside that range, or an index off the table) the value is always
// 0 - row 0 and the trailing sample are silent - so the index becomes 0 and the fraction 0:
// interpolating there gives +0, just as read() does.
[[gnu::always_inline]] inline void locate (const float* phases, const int32_t* rows, int32_t* indices, float* fractions, unsigned n) noexcept
{
    constexpr auto length = (float) WaveformTables::rowLength;
    for (unsigned i = 0; i < n; ++i)
    {
        const float position = phases[i] * length + 1.0f;
        const int32_t inside = -((int32_t) (position > -length) & (int32_t) (position < 2.0f * length));
        const float safe = floatFromBits (floatBits (position) & inside);

        // The floor of a position inside +-2048, by truncation and a step down below 0.
        auto truncated = (int32_t) safe;
        truncated -= (float) truncated > safe ? 1 : 0;
        const float fraction = safe - (float) truncated;
        const int32_t index = rows[i] * WaveformTables::rowLength + truncated;
        const int32_t used = inside & -((int32_t) (index >= 0) & (int32_t) (index < WaveformTables::tableSize));

        fractions[i] = floatFromBits (floatBits (fraction) & used);
        indices[i] = index & used;
    }
}

[[gnu::always_inline]] inline void interpolate (const float* first, const float* second, const float* fractions, float* out, unsigned n) noexcept
{
    for (unsigned i = 0; i < n; ++i)
        out[i] = (float) ((double) first[i] * (double) (1.0f - fractions[i]) + (double) (fractions[i] * second[i]));
}
} // namespace

namespace
{
// The look-ups and interpolation of a located stretch.
void readLocatedPlain (const float* table, const int32_t* indices, const float* fractions, float* out, unsigned m) noexcept
{
    float first[readStretch], second[readStretch];
    for (unsigned i = 0; i < m; ++i)
    {
        first[i] = table[indices[i]];
        second[i] = table[indices[i] + 1];
    }

    interpolate (first, second, fractions, out, m);
}

// out + value * factor, the product rounded before the sum.
void mixInPlain (const float* values, const float* factors, float* out, unsigned m) noexcept
{
    for (unsigned i = 0; i < m; ++i)
        out[i] = out[i] + values[i] * factors[i];
}

void readBlockPlain (const float* table, const int32_t* rows, const float* phases, float* out, unsigned n) noexcept
{
    float fractions[readStretch];
    int32_t indices[readStretch];

    for (unsigned start = 0; start < n; start += readStretch)
    {
        const unsigned m = std::min (readStretch, n - start);
        locate (phases + start, rows + start, indices, fractions, m);
        readLocatedPlain (table, indices, fractions, out + start, m);
    }
}

void mixBlockPlain (const float* const* tables, const float* const* factors, unsigned count, const int32_t* rows, const float* phases, float* out,
                    unsigned n) noexcept
{
    float fractions[readStretch], values[readStretch];
    int32_t indices[readStretch];

    for (unsigned start = 0; start < n; start += readStretch)
    {
        const unsigned m = std::min (readStretch, n - start);
        locate (phases + start, rows + start, indices, fractions, m);
        for (unsigned t = 0; t < count; ++t)
        {
            readLocatedPlain (tables[t], indices, fractions, values, m);
            mixInPlain (values, factors[t] + start, out + start, m);
        }
    }
}

void readOffsetDifferencePlain (const float* table, const int32_t* rows, const float* phases, float offset, float* out, unsigned n) noexcept
{
    float shifted[readStretch];
    for (unsigned start = 0; start < n; start += readStretch)
    {
        const unsigned m = std::min (readStretch, n - start);
        vec::addConstant (phases + start, offset, shifted, m);
        vec::wrapPhase (shifted, shifted, m);
        readBlockPlain (table, rows + start, shifted, shifted, m);
        readBlockPlain (table, rows + start, phases + start, out + start, m);
        vec::subtract (shifted, out + start, out + start, m);
    }
}

// readOffsetDifference(), or with factors its mix into out.
void offsetDifferencePlain (const float* table, const float* factors, const int32_t* rows, const float* phases, float offset, float* out,
                            unsigned n) noexcept
{
    if (factors == nullptr)
    {
        readOffsetDifferencePlain (table, rows, phases, offset, out, n);
        return;
    }

    float values[readStretch];
    for (unsigned start = 0; start < n; start += readStretch)
    {
        const unsigned m = std::min (readStretch, n - start);
        readOffsetDifferencePlain (table, rows + start, phases + start, offset, values, m);
        mixInPlain (values, factors + start, out + start, m);
    }
}

#if BRIMTAL_WIDE_TABLE_READS
// interpolate() of four samples: first * (1 - fraction) + fraction * second, given the rest of
// the fraction and the product ahead in single precision.
BRIMTAL_TARGET_AVX2 inline __m128 interpolateFour (__m128 first, __m128 rest, __m128 ahead) noexcept
{
    return _mm256_cvtpd_ps (_mm256_add_pd (_mm256_mul_pd (_mm256_cvtps_pd (first), _mm256_cvtps_pd (rest)), _mm256_cvtps_pd (ahead)));
}

// locate() of eight phases in registers.
BRIMTAL_TARGET_AVX2 inline void locateEight (__m256i rows, __m256 phases, __m256i& index, __m256& fraction) noexcept
{
    const __m256 length = _mm256_set1_ps ((float) WaveformTables::rowLength);
    const __m256 position = _mm256_add_ps (_mm256_mul_ps (phases, length), _mm256_set1_ps (1.0f));
    const __m256 inside = _mm256_and_ps (_mm256_cmp_ps (position, _mm256_set1_ps (-(float) WaveformTables::rowLength), _CMP_GT_OQ),
                                         _mm256_cmp_ps (position, _mm256_set1_ps (2.0f * (float) WaveformTables::rowLength), _CMP_LT_OQ));
    const __m256 safe = _mm256_and_ps (position, inside);

    // safe is never -0 (x + 1 rounds to +0), so its floor is the truncation stepped down below 0.
    const __m256 whole = _mm256_floor_ps (safe);
    const __m256i at = _mm256_add_epi32 (_mm256_slli_epi32 (rows, 10), _mm256_cvttps_epi32 (whole));
    const __m256i onTable = _mm256_andnot_si256 (_mm256_cmpgt_epi32 (_mm256_setzero_si256(), at),
                                                 _mm256_cmpgt_epi32 (_mm256_set1_epi32 (WaveformTables::tableSize), at));
    const __m256i used = _mm256_and_si256 (_mm256_castps_si256 (inside), onTable);
    fraction = _mm256_and_ps (_mm256_sub_ps (safe, whole), _mm256_castsi256_ps (used));
    index = _mm256_and_si256 (at, used);
}

// interpolate() of eight samples, the pair of samples of each (table[index], table[index + 1])
// read with one 64-bit load and sorted into first and second samples in registers.
BRIMTAL_TARGET_AVX2 inline __m256 interpolateEight (const float* table, const int32_t* index, __m256 fraction) noexcept
{
    const auto pair = [table] (int32_t i) { return _mm_castpd_ps (_mm_load_sd ((const double*) (table + i))); };
    const auto pairs = [table] (__m128 low, int32_t i) { return _mm_loadh_pi (low, (const __m64*) (table + i)); };
    const __m256 a = _mm256_set_m128 (pairs (pair (index[4]), index[5]), pairs (pair (index[0]), index[1])); // pairs 0 1 4 5
    const __m256 b = _mm256_set_m128 (pairs (pair (index[6]), index[7]), pairs (pair (index[2]), index[3])); // pairs 2 3 6 7
    const __m256 first = _mm256_shuffle_ps (a, b, 0x88);
    const __m256 second = _mm256_shuffle_ps (a, b, 0xdd);

    const __m256 rest = _mm256_sub_ps (_mm256_set1_ps (1.0f), fraction);
    const __m256 ahead = _mm256_mul_ps (fraction, second);
    const __m128 low = interpolateFour (_mm256_castps256_ps128 (first), _mm256_castps256_ps128 (rest), _mm256_castps256_ps128 (ahead));
    const __m128 high = interpolateFour (_mm256_extractf128_ps (first, 1), _mm256_extractf128_ps (rest, 1), _mm256_extractf128_ps (ahead, 1));
    return _mm256_set_m128 (high, low);
}

BRIMTAL_TARGET_AVX2 inline __m256i laneMask (unsigned count) noexcept
{
    return _mm256_cmpgt_epi32 (_mm256_set1_epi32 ((int32_t) count), _mm256_setr_epi32 (0, 1, 2, 3, 4, 5, 6, 7));
}

// The rows and phases of a group of eight, of which `count` are there; the others read as phase
// 0 of row 0, on the table.
BRIMTAL_TARGET_AVX2 inline void loadEight (const int32_t* rows, const float* phases, unsigned count, __m256i& row, __m256& phase) noexcept
{
    if (count >= 8)
    {
        row = _mm256_loadu_si256 ((const __m256i*) rows);
        phase = _mm256_loadu_ps (phases);
        return;
    }
    const __m256i mask = laneMask (count);
    row = _mm256_maskload_epi32 (rows, mask);
    phase = _mm256_maskload_ps (phases, mask);
}

// Stores a group of eight, of which `count` are there.
BRIMTAL_TARGET_AVX2 inline void storeEight (float* out, unsigned count, __m256 value) noexcept
{
    if (count >= 8)
        _mm256_storeu_ps (out, value);
    else
        _mm256_maskstore_ps (out, laneMask (count), value);
}

// A group of eight, of which `count` are there; the others read as 0.
BRIMTAL_TARGET_AVX2 inline __m256 loadFloats (const float* values, unsigned count) noexcept
{
    return count >= 8 ? _mm256_loadu_ps (values) : _mm256_maskload_ps (values, laneMask (count));
}

// sum + value * factors of a group of eight: the product rounded before the sum, as a multiply
// pass and an add pass give.
BRIMTAL_TARGET_AVX2 inline __m256 mixEight (__m256 sum, __m256 value, const float* factors, unsigned count) noexcept
{
    return _mm256_add_ps (sum, _mm256_mul_ps (value, loadFloats (factors, count)));
}

// Locates a stretch of up to 64 phases eight at a time (the indices pass through memory: scalar
// loads of them are cheaper than extracting them from a register). A last group of fewer than
// eight works in masked lanes.
BRIMTAL_TARGET_AVX2 inline void locateStretch (const int32_t* rows, const float* phases, unsigned m, int32_t* indices, float* fractions) noexcept
{
    for (unsigned i = 0; i < m; i += 8)
    {
        __m256i row, index;
        __m256 phase, fraction;
        loadEight (rows + i, phases + i, m - i, row, phase);
        locateEight (row, phase, index, fraction);
        _mm256_store_si256 ((__m256i*) (indices + i), index);
        _mm256_store_ps (fractions + i, fraction);
    }
}

// Over stretches of up to 64 phases: locates them all, then hands them to `body` eight at a time
// (where the eight start, how many of them there are, their indices and fractions).
template <typename Body>
[[gnu::always_inline]] BRIMTAL_TARGET_AVX2 inline void forEachLocatedEight (const int32_t* rows, const float* phases, unsigned n, Body body) noexcept
{
    alignas (32) int32_t indices[readStretch];
    alignas (32) float fractions[readStretch];

    for (unsigned start = 0; start < n; start += readStretch)
    {
        const unsigned m = std::min (readStretch, n - start);
        locateStretch (rows + start, phases + start, m, indices, fractions);
        for (unsigned i = 0; i < m; i += 8)
            body (start + i, m - i, indices + i, _mm256_load_ps (fractions + i));
    }
}

BRIMTAL_TARGET_AVX2 void readBlockWide (const float* table, const int32_t* rows, const float* phases, float* out, unsigned n) noexcept
{
    forEachLocatedEight (rows, phases, n, [=] (unsigned at, unsigned count, const int32_t* index, __m256 fraction) BRIMTAL_TARGET_AVX2 {
        storeEight (out + at, count, interpolateEight (table, index, fraction));
    });
}

BRIMTAL_TARGET_AVX2 void mixBlockWide (const float* const* tables, const float* const* factors, unsigned count, const int32_t* rows,
                                       const float* phases, float* out, unsigned n) noexcept
{
    forEachLocatedEight (rows, phases, n, [=] (unsigned at, unsigned lanes, const int32_t* index, __m256 fraction) BRIMTAL_TARGET_AVX2 {
        __m256 sum = loadFloats (out + at, lanes);
        for (unsigned t = 0; t < count; ++t)
            sum = mixEight (sum, interpolateEight (tables[t], index, fraction), factors[t] + at, lanes);
        storeEight (out + at, lanes, sum);
    });
}

// vec::wrapPhase() of eight values: x - trunc (x), + 0 for the sign of a zero. Truncating in
// floating point gives the same whole part as its integer conversion wherever that is exact (a
// zero's sign aside, which x - whole never shows), and x itself from 2^23 up, NaN and infinity
// included.
BRIMTAL_TARGET_AVX2 inline __m256 wrapEight (__m256 x) noexcept
{
    const __m256 whole = _mm256_round_ps (x, _MM_FROUND_TO_ZERO | _MM_FROUND_NO_EXC);
    return _mm256_add_ps (_mm256_sub_ps (x, whole), _mm256_setzero_ps());
}

// readOffsetDifference(), or with factors its mix into out.
BRIMTAL_TARGET_AVX2 void offsetDifferenceWide (const float* table, const float* factors, const int32_t* rows, const float* phases, float offset,
                                               float* out, unsigned n) noexcept
{
    alignas (32) int32_t indices[2][readStretch];
    alignas (32) float fractions[2][readStretch];

    for (unsigned start = 0; start < n; start += readStretch)
    {
        const unsigned m = std::min (readStretch, n - start);
        for (unsigned i = 0; i < m; i += 8)
        {
            __m256i row;
            __m256 phase;
            loadEight (rows + start + i, phases + start + i, m - i, row, phase);
            for (int k = 0; k < 2; ++k)
            {
                __m256i index;
                __m256 fraction;
                locateEight (row, k == 0 ? wrapEight (_mm256_add_ps (phase, _mm256_set1_ps (offset))) : phase, index, fraction);
                _mm256_store_si256 ((__m256i*) (indices[k] + i), index);
                _mm256_store_ps (fractions[k] + i, fraction);
            }
        }

        for (unsigned i = 0; i < m; i += 8)
        {
            const __m256 ahead = interpolateEight (table, indices[0] + i, _mm256_load_ps (fractions[0] + i));
            const __m256 here = interpolateEight (table, indices[1] + i, _mm256_load_ps (fractions[1] + i));
            const __m256 difference = _mm256_sub_ps (ahead, here);
            if (factors == nullptr)
                storeEight (out + start + i, m - i, difference);
            else
                storeEight (out + start + i, m - i, mixEight (loadFloats (out + start + i, m - i), difference, factors + start + i, m - i));
        }
    }
}
#endif
} // namespace

// The AVX2 form of a read where the processor has it, else the plain one.
#if BRIMTAL_WIDE_TABLE_READS
#define BRIMTAL_WIDE_OR_PLAIN(wide, plain) (CpuFeatures::hasAvx2Fma() ? (wide) : (plain))
#else
#define BRIMTAL_WIDE_OR_PLAIN(wide, plain) (plain)
#endif

void WaveformTables::readBlock (const float* table, const int32_t* rows, const float* phases, float* out, unsigned n) noexcept
{
    BRIMTAL_WIDE_OR_PLAIN (readBlockWide, readBlockPlain) (table, rows, phases, out, n);
}

void WaveformTables::readOffsetDifference (const float* table, const int32_t* rows, const float* phases, float offset, float* out, unsigned n) noexcept
{
    BRIMTAL_WIDE_OR_PLAIN (offsetDifferenceWide, offsetDifferencePlain) (table, nullptr, rows, phases, offset, out, n);
}

void WaveformTables::mixBlock (const float* const* tables, const float* const* factors, unsigned count, const int32_t* rows, const float* phases,
                               float* out, unsigned n) noexcept
{
    BRIMTAL_WIDE_OR_PLAIN (mixBlockWide, mixBlockPlain) (tables, factors, count, rows, phases, out, n);
}

void WaveformTables::mixOffsetDifference (const float* table, const float* factors, const int32_t* rows, const float* phases, float offset,
                                          float* out, unsigned n) noexcept
{
    BRIMTAL_WIDE_OR_PLAIN (offsetDifferenceWide, offsetDifferencePlain) (table, factors, rows, phases, offset, out, n);
}

#undef BRIMTAL_WIDE_OR_PLAIN

BRIMTAL_AVX2_CLONES void WaveformTables::rowsFor (const float* frequencies, int32_t* rows, unsigned n) noexcept
{
    constexpr unsigned stretch = 64;
    float safe[stretch];
    for (unsigned start = 0; start < n; start += stretch)
    {
        const unsigned m = std::min (stretch, n - start);
        clampFrequencies (frequencies + start, safe, m);
        rowsForClamped (safe, rows + start, m);
    }
}

const WaveformTables& WaveformTables::instance()
{
    static const WaveformTables tables;
    return tables;
}

WaveformTables::WaveformTables()
    : sawTable (new float[tableSize + 1]),
      triangleTable (new float[tableSize + 1])
{
    // sin (2 pi j / 1024) for every j, so harmonic h at sample i is sine[(h i) mod 1024].
    std::vector<double> sine (rowLength);
    for (int j = 0; j < rowLength; ++j)
        sine[(std::size_t) j] = std::sin (twoPi * j / rowLength);

    buildTable (sawTable.get(), sine, [] (int h) { return 1.0 / h; });
    buildTable (triangleTable.get(), sine, [] (int h) {
        if (h % 2 == 0)
            return 0.0;
        const double sign = ((h - 1) / 2) % 2 == 0 ? 1.0 : -1.0;
        return sign / ((double) h * h);
    });
}
