#include "engine/dsp/WaveformTables.h"

#include "engine/dsp/CpuFeatures.h"
#include "engine/dsp/FloatBits.h"

#include <algorithm>
#include <vector>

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

BRIMTAL_AVX2_CLONES void WaveformTables::readBlock (const float* table, const int32_t* rows, const float* phases, float* out, unsigned n) noexcept
{
    float fractions[readStretch], first[readStretch], second[readStretch];
    int32_t indices[readStretch];

    for (unsigned start = 0; start < n; start += readStretch)
    {
        const unsigned m = std::min (readStretch, n - start);
        locate (phases + start, rows + start, indices, fractions, m);

        for (unsigned i = 0; i < m; ++i)
        {
            first[i] = table[indices[i]];
            second[i] = table[indices[i] + 1];
        }

        interpolate (first, second, fractions, out + start, m);
    }
}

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
