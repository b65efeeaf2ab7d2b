#include "engine/dsp/WaveformTables.h"

#include <gtest/gtest.h>

#include <cmath>
#include <limits>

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
