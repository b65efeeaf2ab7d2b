#include "engine/dsp/WaveformTables.h"
#include "engine/dsp/VectorPrimitives.h"

#include "SameBits.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <limits>
#include <vector>

TEST (WaveformTables, RowFollowsTheHarmonicsBelowTheBandLimit)
{
    const struct
    {
        float frequency;
        int row;
    } cases[] = {
        { 440.0f, 50 }, { 441.0f, 50 }, { 441.5f, 48 }, { 30.0f, 734 }, { 25000.0f, 0 }, { 22050.0f, 0 }, { 11025.0f, 2 },
        // A frequency of 0, below 0, NaN or vanishingly small is clamped before it becomes an
        // integer row; infinity has no harmonics below the limit.
        { 0.0f, 734 }, { -100.0f, 734 }, { std::numeric_limits<float>::quiet_NaN(), 734 }, { 1.0e-30f, 734 },
        { std::numeric_limits<float>::infinity(), 0 },
    };

    for (const auto& c : cases)
        EXPECT_EQ (WaveformTables::rowFor (c.frequency), c.row) << c.frequency << " Hz";
}

TEST (WaveformTables, RowsFollowTheHarmonicSumsScaledToOne)
{
    const auto& tables = WaveformTables::instance();
    constexpr double twoPi = 6.283185307179586;

    for (const float* table : { tables.saw(), tables.triangle() })
    {
        for (int i = 0; i < WaveformTables::rowLength; ++i)
            ASSERT_EQ (table[i], 0.0f);
        for (int row = 1; row < WaveformTables::rowCount; row += 37)
        {
            float peak = 0.0f;
            for (int i = 0; i < WaveformTables::rowLength; ++i)
                peak = std::max (peak, std::abs (table[row * WaveformTables::rowLength + i]));
            EXPECT_EQ (peak, 1.0f) << "row " << row;
        }
        EXPECT_EQ (table[WaveformTables::tableSize], 0.0f);
    }

    // Saw row 3 and triangle row 5 against their sums, at a few samples.
    auto saw3 = [&] (int i) {
        const double p = i / 1024.0;
        return std::sin (twoPi * p) + std::sin (2 * twoPi * p) / 2 + std::sin (3 * twoPi * p) / 3;
    };
    auto triangle5 = [&] (int i) {
        const double p = i / 1024.0;
        return std::sin (twoPi * p) - std::sin (3 * twoPi * p) / 9 + std::sin (5 * twoPi * p) / 25;
    };
    double sawPeak = 0.0, trianglePeak = 0.0;
    for (int i = 0; i < 1024; ++i)
    {
        sawPeak = std::max (sawPeak, std::abs (saw3 (i)));
        trianglePeak = std::max (trianglePeak, std::abs (triangle5 (i)));
    }
    for (int i : { 1, 100, 300, 512, 777, 1023 })
    {
        EXPECT_NEAR (tables.saw()[3 * 1024 + i], saw3 (i) / sawPeak, 2e-6);
        EXPECT_NEAR (tables.triangle()[5 * 1024 + i], triangle5 (i) / trianglePeak, 2e-6);
    }

    // Rows 1 and 2 of the triangle are the same sine; the saw falls from +1 after phase 0.
    for (int i = 0; i < 1024; ++i)
        ASSERT_EQ (tables.triangle()[1024 + i], tables.triangle()[2048 + i]);
    EXPECT_GT (tables.saw()[50 * 1024 + 10], 0.9f);
    EXPECT_LT (tables.saw()[50 * 1024 + 1014], -0.9f);
}

// The block forms the oscillators use give read() and rowFor() exactly, also at the edges:
// phases outside -1..1, a NaN, the last row and the end of the table.
TEST (WaveformTables, BlockReadsAndRowsMatchTheSingleOnes)
{
    const auto& tables = WaveformTables::instance();
    const float nan = std::numeric_limits<float>::quiet_NaN(), inf = std::numeric_limits<float>::infinity();

    std::vector<float> frequencies { 20.0f, 30.0f, 31.0f, 440.0f, 441.5f, 11025.0f, 30000.0f, 0.0f, -5.0f, nan, inf, 1.0e-30f };
    for (int i = 0; i < 100; ++i)
        frequencies.push_back (25.0f * std::pow (1.07f, (float) i));
    std::vector<int32_t> rows (frequencies.size());
    WaveformTables::rowsFor (frequencies.data(), rows.data(), (unsigned) rows.size());
    for (std::size_t i = 0; i < rows.size(); ++i)
        ASSERT_EQ (rows[i], WaveformTables::rowFor (frequencies[i])) << frequencies[i];

    // Besides the edges: denormals, the last positions inside (2047) and outside (2048), and
    // phases half a cycle from a whole number, below and above 2^23.
    std::vector<float> phases { 0.0f, -0.0f, 0.5f, 0.9999999f, -0.25f, -0.9999f, -1.0f, 1.0f, 1.5f, 1.99f, 2.5f, -1.5f, -0.0009765625f,
                                1.0e6f, -1.0e6f, 3.0e9f, nan, inf, -inf, 1.0e-40f, -1.0e-40f, 2046.0f / 1024.0f, 2047.0f / 1024.0f,
                                -0.5f, 9.0e6f, -9.0e6f };
    for (int i = 0; i < 200; ++i)
        phases.push_back (std::sin (0.91f * (float) i) * 1.2f);
    // read() as a plain floor and interpolation.
    auto plainRead = [] (const float* table, int row, float phase) {
        const float position = phase * 1024.0f + 1.0f;
        if (! (position > -1024.0f && position < 2048.0f))
            return position < 0.0f ? table[0] : table[WaveformTables::tableSize];
        const float whole = std::floor (position);
        const float fraction = position - whole;
        const long index = (long) row * 1024 + (long) whole;
        if (index < 0)
            return table[0];
        if (index >= WaveformTables::tableSize)
            return table[WaveformTables::tableSize];
        return (float) ((double) table[index] * (double) (1.0f - fraction) + (double) (fraction * table[index + 1]));
    };

    // A bank's mix: factors of either sign, 0 and denormal, added to a running sum that starts at
    // zeros of both signs and a few values.
    std::vector<float> factors (phases.size()), otherFactors (phases.size()), sums (phases.size());
    for (std::size_t i = 0; i < phases.size(); ++i)
    {
        factors[i] = i % 7 == 0 ? 0.0f : i % 11 == 0 ? 1.0e-40f : std::cos (0.37f * (float) i) * 2.5f;
        otherFactors[i] = std::sin (0.23f * (float) i);
        sums[i] = i % 3 == 0 ? 0.0f : i % 3 == 1 ? -0.0f : std::sin (1.3f * (float) i);
    }

    for (int row : { 0, 1, 50, 733, 734 })
    {
        const std::vector<int32_t> sameRow (phases.size(), row);
        for (const float* table : { tables.saw(), tables.triangle() })
        {
            std::vector<float> out (phases.size());
            WaveformTables::readBlock (table, sameRow.data(), phases.data(), out.data(), (unsigned) out.size());
            // The oscillators read in place, also a few phases at a time.
            std::vector<float> inPlace (phases);
            for (std::size_t start = 0; start < inPlace.size(); start += 5)
                WaveformTables::readBlock (table, sameRow.data(), inPlace.data() + start, inPlace.data() + start, (unsigned) std::min<std::size_t> (5, inPlace.size() - start));
            // The square's two reads, half a cycle apart, in one pass (in place, as the oscillator reads).
            std::vector<float> shifted (phases.size()), difference (phases);
            vec::addConstant (phases.data(), 0.5f, shifted.data(), shifted.size());
            vec::wrapPhase (shifted.data(), shifted.data(), shifted.size());
            WaveformTables::readOffsetDifference (table, sameRow.data(), difference.data(), 0.5f, difference.data(), (unsigned) difference.size());
            // The same reads scaled and mixed in: one table, two at the same phases, the square.
            const float* other = table == tables.saw() ? tables.triangle() : tables.saw();
            const float* both[] = { table, other };
            const float* bothFactors[] = { factors.data(), otherFactors.data() };
            std::vector<float> mixed (sums), pairMixed (sums), squareMixed (sums);
            WaveformTables::mixBlock (both, bothFactors, 1, sameRow.data(), phases.data(), mixed.data(), (unsigned) mixed.size());
            WaveformTables::mixBlock (both, bothFactors, 2, sameRow.data(), phases.data(), pairMixed.data(), (unsigned) pairMixed.size());
            WaveformTables::mixOffsetDifference (table, factors.data(), sameRow.data(), phases.data(), 0.5f, squareMixed.data(), (unsigned) squareMixed.size());
            for (std::size_t i = 0; i < phases.size(); ++i)
            {
                const float first = sums[i] + WaveformTables::read (table, row, phases[i]) * factors[i];
                ASSERT_TRUE (sameBits (mixed[i], first)) << "row " << row << ", phase " << phases[i];
                ASSERT_TRUE (sameBits (pairMixed[i], first + WaveformTables::read (other, row, phases[i]) * otherFactors[i])) << "row " << row << ", phase " << phases[i];
                ASSERT_TRUE (sameBits (squareMixed[i], sums[i] + difference[i] * factors[i])) << "row " << row << ", phase " << phases[i];
            }

            for (std::size_t i = 0; i < phases.size(); ++i)
            {
                ASSERT_TRUE (sameBits (WaveformTables::read (table, row, phases[i]), plainRead (table, row, phases[i]))) << "row " << row << ", phase " << phases[i];
                ASSERT_TRUE (sameBits (out[i], plainRead (table, row, phases[i]))) << "row " << row << ", phase " << phases[i];
                ASSERT_TRUE (sameBits (inPlace[i], out[i])) << "row " << row << ", phase " << phases[i];
                const float expected = WaveformTables::read (table, row, shifted[i]) - WaveformTables::read (table, row, phases[i]);
                ASSERT_TRUE (sameBits (difference[i], expected)) << "row " << row << ", phase " << phases[i];
            }
        }
    }
}
