/*
 * Checks the conversion between note numbers and frequencies, with its clamps at both ends, and
 * the curves that map a normalised 0 to 1 value onto a parameter's range and back.
 */
#include "engine/parameters/NoteFrequency.h"
#include "engine/parameters/ParameterCurves.h"

#include <gtest/gtest.h>

TEST (NoteFrequency, ReferencePointsAndLimits)
{
    // Note 0 is 440 × 2^(−69/12) ≈ 8.1758 Hz: the equal-tempered scale with note 69 at 440 Hz.
    EXPECT_NEAR (noteToFrequency (0.0f), 8.175799f, 1e-5f);
    EXPECT_NEAR (noteToFrequency (69.0f), 440.0f, 440.0f * 1e-6f);
    // Notes at or below −1500 give 0 Hz, notes above 1499 give the value at 1499, and frequencies
    // of zero or less map back to −1500.
    EXPECT_EQ (noteToFrequency (-1500.0f), 0.0f);
    EXPECT_EQ (noteToFrequency (-2000.0f), 0.0f);
    EXPECT_EQ (noteToFrequency (2000.0f), noteToFrequency (1499.0f));
    EXPECT_EQ (frequencyToNote (0.0f), -1500.0f);
    EXPECT_EQ (frequencyToNote (-5.0f), -1500.0f);
    EXPECT_NEAR (frequencyToNote (440.0f), 69.0f, 1e-4f);
    EXPECT_NEAR (frequencyToNote (noteToFrequency (31.3f)), 31.3f, 1e-4f);
}

TEST (ParameterCurves, MapTheDocumentedPoints)
{
    using namespace ParameterCurves;
    // Worked: −60 + 72 × 0.5² = −42; 16000 × 0.5³ = 2000; −90 + 90 × √0.25 = −45; an input of 1.5
    // clamps to the maximum; a null curve is linear, 10 × 0.25; the frequency curve gives √(20 ×
    // 20000) at 0.5.
    EXPECT_FLOAT_EQ (toPlain (squareToPlain, -60.0f, 12.0f, 0.5f), -42.0f);
    EXPECT_FLOAT_EQ (toPlain (cubeToPlain, 0.0f, 16000.0f, 0.5f), 2000.0f);
    EXPECT_FLOAT_EQ (toPlain (squareRootToPlain, -90.0f, 0.0f, 0.25f), -45.0f);
    EXPECT_FLOAT_EQ (toPlain (squareToPlain, -60.0f, 12.0f, 1.5f), 12.0f);
    EXPECT_FLOAT_EQ (toPlain (nullptr, 0.0f, 10.0f, 0.25f), 2.5f);
    EXPECT_NEAR (toPlain (frequencyToPlain, 20.0f, 20000.0f, 0.0f), 20.0f, 1e-3f);
    EXPECT_NEAR (toPlain (frequencyToPlain, 20.0f, 20000.0f, 1.0f), 20000.0f, 0.1f);
    EXPECT_NEAR (toPlain (frequencyToPlain, 20.0f, 20000.0f, 0.5f), 632.456f, 0.01f); // geometric mean
}

TEST (ParameterCurves, RoundTripAndClampInputs)
{
    using namespace ParameterCurves;
    const struct
    {
        CurveFunction plain, normalised;
        float minimum, maximum;
    } curves[] = { { squareToPlain, squareToNormalised, -60.0f, 12.0f },
                   { cubeToPlain, cubeToNormalised, 0.0f, 16000.0f },
                   { squareRootToPlain, squareRootToNormalised, -90.0f, 0.0f },
                   { frequencyToPlain, frequencyToNormalised, 20.0f, 20000.0f } };

    for (const auto& c : curves)
    {
        // Each curve must invert its partner within 2e-5, and plain values outside the range clamp
        // to 0 or 1.
        for (float n : { 0.0f, 0.1f, 0.5f, 0.77f, 1.0f })
            EXPECT_NEAR (toNormalised (c.normalised, c.minimum, c.maximum, toPlain (c.plain, c.minimum, c.maximum, n)), n, 2e-5f);
        EXPECT_FLOAT_EQ (toNormalised (c.normalised, c.minimum, c.maximum, c.maximum + 100.0f), 1.0f);
        EXPECT_FLOAT_EQ (toNormalised (c.normalised, c.minimum, c.maximum, c.minimum - 100.0f), 0.0f);
    }
}
