/*
 * Compares the engine's block math with plain scalar code: elementwise primitives on odd lengths
 * and unaligned starts, and transcendental functions against the C library. Those must match bit
 * for bit on glibc and within a tolerance elsewhere. Further tests cover reductions, constancy and
 * range checks, note and frequency conversion, phase wrapping and integration, and a block
 * remainder checked against fmod. Exact comparisons mostly go through sameBits, so the sign of a
 * zero must match while any NaN matches any NaN. Inputs are fixed formulas or a seeded generator,
 * so a failure repeats from run to run.
 */
#include "engine/dsp/PhaseWrap.h"
#include "engine/dsp/VectorExp.h"
#include "engine/dsp/VectorFunctions.h"
#include "engine/dsp/VectorPrimitives.h"
#include "engine/dsp/VectorRemainder.h"

#include "SameBits.h"

#include <gtest/gtest.h>

#include <cmath>
#include <cstring>
#include <functional>
#include <limits>
#include <random>
#include <vector>

namespace
{
// Every primitive against a scalar reference, on odd lengths and unaligned starts.
struct UnaryCase
{
    // Printed with failures. It is also how the sqrt and ln cases are picked out to get positive
    // input.
    const char* name;
    // Block form, taking source, destination and count.
    std::function<void (const float*, float*, std::size_t)> vector;
    // Scalar reference, applied to each element.
    std::function<float (float)> scalar;
};

constexpr float inf = std::numeric_limits<float>::infinity();
const float notANumber = std::numeric_limits<float>::quiet_NaN();

// offset + 2.5 sin(0.37 i) stays within offset ± 2.5. With an offset of 3 the values lie in [0.5,
// 5.5], where sqrt and ln are defined.
std::vector<float> testInput (std::size_t n, float offset)
{
    std::vector<float> v (n);
    for (std::size_t i = 0; i < n; ++i)
        v[i] = offset + std::sin ((float) i * 0.37f) * 2.5f;
    return v;
}
} // namespace

TEST (VectorPrimitives, MatchAScalarReferenceOnOddLengthsAndOffsets)
{
    // Cases that take an extra constant wrap the call in a lambda, so every case has the (source,
    // destination, count) shape.
    const std::vector<UnaryCase> cases {
        { "abs", vec::abs, [] (float x) { return std::fabs (x); } },
        { "square", vec::square, [] (float x) { return x * x; } },
        { "sqrt", vec::sqrt, [] (float x) { return std::sqrt (x); } },
        { "exp", vec::exp, [] (float x) { return std::exp (x); } },
        { "ln", vec::ln, [] (float x) { return std::log (x); } },
        { "tanh", vec::tanh, [] (float x) { return std::tanh (x); } },
        { "sin", vec::sin, [] (float x) { return std::sin (x); } },
        { "cos", vec::cos, [] (float x) { return std::cos (x); } },
        { "wrapPhase", vec::wrapPhase, [] (float x) { return x - std::trunc (x); } },
        { "pow3", [] (const float* s, float* d, std::size_t n) { vec::pow (s, 3.0f, d, n); }, [] (float x) { return std::pow (x, 3.0f); } },
        { "addConstant", [] (const float* s, float* d, std::size_t n) { vec::addConstant (s, 1.5f, d, n); }, [] (float x) { return x + 1.5f; } },
        { "subtractFromConstant", [] (const float* s, float* d, std::size_t n) { vec::subtractFromConstant (1.5f, s, d, n); }, [] (float x) { return 1.5f - x; } },
        { "multiplyConstant", [] (const float* s, float* d, std::size_t n) { vec::multiplyConstant (s, -0.75f, d, n); }, [] (float x) { return x * -0.75f; } },
        { "divideConstant", [] (const float* s, float* d, std::size_t n) { vec::divideConstant (s, 3.0f, d, n); }, [] (float x) { return x / 3.0f; } },
        { "clamp", [] (const float* s, float* d, std::size_t n) { vec::clamp (s, -1.0f, 0.5f, d, n); }, [] (float x) { return std::min (std::max (x, -1.0f), 0.5f); } },
        { "thresholdLessThan", [] (const float* s, float* d, std::size_t n) { vec::thresholdLessThan (s, 0.2f, d, n); }, [] (float x) { return std::max (x, 0.2f); } },
        { "thresholdGreaterThan", [] (const float* s, float* d, std::size_t n) { vec::thresholdGreaterThan (s, 0.2f, d, n); }, [] (float x) { return std::min (x, 0.2f); } },
    };

    // Five lengths, three offsets and 17 cases. Offsets 1 and 3 start source and destination away
    // from the start of their vectors.
    for (std::size_t n : { 1u, 3u, 17u, 63u, 1023u })
        for (std::size_t offset : { 0u, 1u, 3u })
            for (const auto& c : cases)
            {
                const bool positive = std::string (c.name) == "sqrt" || std::string (c.name) == "ln";
                auto input = testInput (n + offset, positive ? 3.0f : 0.0f);
                // -99 marks untouched slots. The vectors end exactly at offset + n, so only writes
                // before the start can be caught.
                std::vector<float> out (n + offset, -99.0f);
                c.vector (input.data() + offset, out.data() + offset, n);
                // ASSERT_FLOAT_EQ allows a few units in the last place, so this test pins accuracy
                // rather than bits.
                for (std::size_t i = 0; i < n; ++i)
                    ASSERT_FLOAT_EQ (out[offset + i], c.scalar (input[offset + i])) << c.name << " n=" << n << " i=" << i;
                for (std::size_t i = 0; i < offset; ++i)
                    ASSERT_EQ (out[i], -99.0f) << c.name << " wrote before its start";
            }
}

TEST (VectorPrimitives, ExpLnSinCosTanAndTanhGiveTheBitsOfTheCLibrarysFunctions)
{
    // The pitch runs through exp into the oscillators' phases, where a last-bit difference would
    // add up (and through log and back on a modulation route into a pitch), the waveforms
    // through sin and cos, the filter cutoffs through tan and the drive through tanh: the block
    // forms must give what the C library gives, on every path (vector, the edges of their
    // ranges, the odd elements at the end of a block).
    std::vector<float> input;
    // Stepping the bit pattern by 4099 samples positive floats evenly in their integer order
    // rather than by value.
    for (uint32_t bits = 0; bits < 0x43080000u; bits += 4099) // 0 .. 136, and the same negated
    {
        float x;
        std::memcpy (&x, &bits, sizeof x);
        input.push_back (x);
        input.push_back (-x);
    }
    // Steps of 65521 give several samples in each exponent and stop short of the infinity pattern.
    for (uint32_t bits = 0; bits < 0x7f800000u; bits += 65521) // every binade, denormals to the largest
    {
        float x;
        std::memcpy (&x, &bits, sizeof x);
        input.push_back (x);
    }
    // Hand-picked values come in close pairs such as 88.7 and 88.73, alongside the largest float,
    // denormals, infinities and a NaN.
    for (float x : { 79.99f, 80.0f, 88.7f, 88.73f, 89.0f, -87.3f, -103.9f, -104.0f, -150.0f, 119.9f, 120.0f, 1.0e6f,
                     0.785f, 0.786f, 2.44e-4f, 2.45e-4f, 0.1733f, 0.1734f, 0.5199f, 0.52f, 1.0f, 0.99999994f, 21.99f, 22.0f,
                     2.8e-17f, 2.7e-17f, 0.6744f, 0.6745f, 1.5707963f, 1.2207e-4f, 1.0e-40f, -1.0e-40f, 0.69921875f, 0.6992187f, 1.1754944e-38f,
                     3.4028235e38f, 1384.9f, 1385.0f, 1386.0f, -1800.0f, inf, -inf, notANumber })
        input.push_back (x);

    // Lambdas without captures convert to the plain function pointers this table holds.
    const struct
    {
        const char* name;
        void (*block) (const float*, float*, std::size_t);
        float (*scalar) (float);
    } functions[] = { { "exp", vec::exp, [] (float x) { return std::exp (x); } },
                      { "exp of scaled notes", [] (const float* s, float* d, std::size_t n) { expScaledBlock (s, 0.0577622652053833f, 8.175799369812012f, d, n); },
                        [] (float x) { return std::exp (x * 0.0577622652053833f) * 8.175799369812012f; } },
                      { "ln", vec::ln, [] (float x) { return std::log (x); } },
                      { "sin", vec::sin, [] (float x) { return std::sin (x); } },
                      { "cos", vec::cos, [] (float x) { return std::cos (x); } },
                      { "tan", vec::tan, [] (float x) { return std::tan (x); } },
                      { "tanh", vec::tanh, [] (float x) { return std::tanh (x); } } };

    std::vector<float> output (input.size());
    for (const auto& f : functions)
    {
        // The whole input goes through one call, so every value is handled within a single long
        // block.
        f.block (input.data(), output.data(), input.size());
        for (std::size_t i = 0; i < input.size(); ++i)
        {
            const float expected = f.scalar (input[i]);
#ifdef __GLIBC__
            ASSERT_TRUE (sameBits (output[i], expected)) << f.name << " (" << input[i] << ")";
#else
            // Away from glibc, a relative tolerance of 2.4e-7 (about two float epsilons) applies,
            // plus 1e-37 absolute for results near zero.
            ASSERT_NEAR (output[i], expected, std::fabs (expected) * 2.4e-7f + 1.0e-37f) << f.name << " (" << input[i] << ")";
#endif
        }
    }
}

TEST (VectorPrimitives, BinaryOperationsAndReductions)
{
    for (std::size_t n : { 1u, 5u, 31u, 4096u })
    {
        // With n + 1 elements and every pointer one past the start, the operands are unaligned.
        // b's offset of 4 keeps it in [1.5, 6.5], so divide never sees a zero divisor.
        auto a = testInput (n + 1, 0.0f), b = testInput (n + 1, 4.0f);
        std::vector<float> out (n + 1);
        const float* pa = a.data() + 1;
        const float* pb = b.data() + 1;
        float* po = out.data() + 1;

        vec::add (pa, pb, po, n);
        // ASSERT_EQ demands the exact IEEE result of each operator.
        for (std::size_t i = 0; i < n; ++i) ASSERT_EQ (po[i], pa[i] + pb[i]);
        vec::subtract (pa, pb, po, n);
        for (std::size_t i = 0; i < n; ++i) ASSERT_EQ (po[i], pa[i] - pb[i]);
        vec::multiply (pa, pb, po, n);
        for (std::size_t i = 0; i < n; ++i) ASSERT_EQ (po[i], pa[i] * pb[i]);
        vec::divide (pa, pb, po, n);
        for (std::size_t i = 0; i < n; ++i) ASSERT_EQ (po[i], pa[i] / pb[i]);
        vec::minimum (pa, pb, po, n);
        for (std::size_t i = 0; i < n; ++i) ASSERT_EQ (po[i], std::min (pa[i], pb[i]));
        vec::maximum (pa, pb, po, n);
        for (std::size_t i = 0; i < n; ++i) ASSERT_EQ (po[i], std::max (pa[i], pb[i]));

        // The scalar peak starts at 0, so it ends as the largest magnitude. lo and hi start from
        // the first element.
        float peak = 0.0f, lo = pa[0], hi = pa[0];
        for (std::size_t i = 0; i < n; ++i)
        {
            peak = std::max (peak, std::fabs (pa[i]));
            lo = std::min (lo, pa[i]);
            hi = std::max (hi, pa[i]);
        }
        EXPECT_EQ (vec::maxAbs (pa, n), peak);
        float l, h;
        vec::minMax (pa, n, l, h);
        EXPECT_EQ (l, lo);
        EXPECT_EQ (h, hi);

        vec::ramp (1.0f, 0.5f, po, n);
        // Only the last value is checked: for n = 5 it is 1 + 0.5 × 4 = 3.
        EXPECT_EQ (po[n - 1], 1.0f + 0.5f * (float) (n - 1));
    }
}

TEST (VectorFunctions, MultiplyAndScaleAddInPlaceAndOutOfPlace)
{
    std::vector<float> a { 1, 2, 3 }, b { 4, 5, 6 }, c { 1, 1, 1 }, out (3);
    // a × b + c elementwise: 1×4+1 = 5, 2×5+1 = 11, 3×6+1 = 19.
    multiplyAdd (a.data(), b.data(), c.data(), out.data(), 3);
    EXPECT_EQ (out, (std::vector<float> { 5, 11, 19 }));
    // A destination equal to the addend must give the same result in place.
    multiplyAdd (a.data(), b.data(), c.data(), c.data(), 3);
    EXPECT_EQ (c, (std::vector<float> { 5, 11, 19 }));
    // a × 2 + b gives 2+4 = 6, 4+5 = 9 and 6+6 = 12. The next call writes over b itself.
    scaleAdd (a.data(), 2.0f, b.data(), out.data(), 3);
    EXPECT_EQ (out, (std::vector<float> { 6, 9, 12 }));
    scaleAdd (a.data(), 2.0f, b.data(), b.data(), 3);
    EXPECT_EQ (b, (std::vector<float> { 6, 9, 12 }));
}

TEST (VectorFunctions, InterpolateTableClampsToItsEnds)
{
    const float table[] = { 0.0f, 10.0f, 20.0f };
    const float positions[] = { -0.5f, 0.5f, 1.5f, 2.0f, 7.0f, std::numeric_limits<float>::quiet_NaN() };
    float out[6];
    // Positions interpolate linearly between neighbouring entries, so 0.5 gives 5 and 1.5 gives
    // 15. -0.5 clamps to the first entry, while 2.0, 7.0 and NaN all give the last.
    interpolateTable (positions, table, 3, out, 6);
    EXPECT_EQ (out[0], 0.0f);
    EXPECT_EQ (out[1], 5.0f);
    EXPECT_EQ (out[2], 15.0f);
    EXPECT_EQ (out[3], 20.0f);
    EXPECT_EQ (out[4], 20.0f);
    EXPECT_EQ (out[5], 20.0f);
}

TEST (VectorFunctions, ThresholdSquareAndConstancy)
{
    const float in[] = { 0.2f, 0.9f, 0.5f };
    float out[3];
    // Inputs below 0.5 must give -1 and inputs above must give 1. The input equal to 0.5 must come
    // out as 0.5.
    thresholdSquare (in, 0.5f, 1.0f, out, 3);
    EXPECT_EQ (out[0], -1.0f);
    EXPECT_EQ (out[1], 1.0f);
    EXPECT_EQ (out[2], 0.5f);

    float flat[] = { 2.0f, 2.0f, 2.0f, 2.0f };
    EXPECT_TRUE (isConstant (flat, 4));
    // A difference of 0.0001 is enough to break constancy, and a NaN element breaks it too.
    flat[3] = 2.0001f;
    EXPECT_FALSE (isConstant (flat, 4));
    flat[3] = std::numeric_limits<float>::quiet_NaN();
    EXPECT_FALSE (isConstant (flat, 4));
}

TEST (VectorFunctions, NotesAndFrequencies)
{
    float data[] = { 0.0f, 69.0f, 127.0f };
    // Converts in place: note 0 gives about 8.1758 Hz and note 69 gives 440 Hz.
    notesToFrequencies (data, 3);
    EXPECT_NEAR (data[0], 8.175799f, 1e-5f);
    EXPECT_NEAR (data[1], 440.0f, 1e-3f);
    // Converting back must return each note within 1e-4. Note 127 is checked only after the round
    // trip.
    frequenciesToNotes (data, 3);
    EXPECT_NEAR (data[0], 0.0f, 1e-4f);
    EXPECT_NEAR (data[1], 69.0f, 1e-4f);
    EXPECT_NEAR (data[2], 127.0f, 1e-4f);
}

// The vectorised forms work on bits and integer conversions; they must give exactly what the
// plain expressions give on the values where those tricks could go wrong.
TEST (VectorPrimitives, WrapPhaseAndMaxAbsMatchThePlainExpressionsOnEdgeValues)
{
    // The values cover signed zeros and denormals. They include halves just under 2^23 = 8388608,
    // where floats still hold a fraction, and integers at or beyond it. Magnitudes past the int32
    // range such as 3e9, 1e30 and non-finite values complete the set.
    const std::vector<float> x { -0.0f, 0.0f, -3.0f, 3.0f, -0.25f, 0.75f, -2.5f, -0.9999999f, 1.0e-40f, -1.0e-40f, 8388607.5f,
                                 -8388607.5f, 8388608.0f, -16777218.0f, 3.0e9f, -3.0e9f, 1.0e30f, inf, -inf, notANumber };
    std::vector<float> out (x.size());
    vec::wrapPhase (x.data(), out.data(), x.size());
    for (std::size_t i = 0; i < x.size(); ++i)
        EXPECT_TRUE (sameBits (out[i], x[i] - std::trunc (x[i]))) << x[i] << " gave " << out[i];

    // std::max returns its first argument when the comparison with NaN is false, so this loop
    // skips NaN elements: { -0, NaN, -7, 2 } gives 7 and { NaN, NaN } gives +0.
    auto plainMaxAbs = [] (const std::vector<float>& v) {
        float m = 0.0f;
        for (float a : v)
            m = std::max (m, std::fabs (a));
        return m;
    };
    for (const auto& v : { std::vector<float> { -0.0f, notANumber, -7.0f, 2.0f }, std::vector<float> { notANumber, notANumber }, std::vector<float> { -inf, 1.0f },
                           std::vector<float> { -1.0e-40f }, x })
        EXPECT_TRUE (sameBits (vec::maxAbs (v.data(), v.size()), plainMaxAbs (v)));
}

TEST (VectorFunctions, ConstancyAndRangeChecksLookAtEveryElement)
{
    // An empty range counts as constant, constant at any value and at most any value, even with a
    // null pointer.
    EXPECT_TRUE (isConstant (nullptr, 0));
    EXPECT_TRUE (isConstantAt (nullptr, 0, 1.0f));
    EXPECT_TRUE (isAtMost (nullptr, 0, 1.0f));

    // Shorter and longer than the groups the checks look at in one go, with the odd one out at
    // either end, in the middle, and where only the scan (not the look at the end and the middle
    // first) finds it.
    for (std::size_t n : { 3u, 5u, 32u, 33u, 100u, 4096u })
    {
        // For n = 3 the positions come out as 0, 0, 1, 1, 2. The repeats only run the same case
        // twice.
        for (std::size_t odd : { (std::size_t) 0, n / 4, n / 2, n - 2, n - 1 })
        {
            std::vector<float> v (n, -90.0f);
            EXPECT_TRUE (isConstant (v.data(), n));
            EXPECT_TRUE (isConstantAt (v.data(), n, -90.0f));
            EXPECT_TRUE (isAtMost (v.data(), n, -90.0f));

            // One element 0.1 above the rest must fail all three checks. Raising the limit to that
            // element's value must make isAtMost pass.
            v[odd] = -89.9f;
            EXPECT_FALSE (isConstant (v.data(), n)) << n << " " << odd;
            EXPECT_FALSE (isConstantAt (v.data(), n, -90.0f)) << n << " " << odd;
            EXPECT_FALSE (isAtMost (v.data(), n, -90.0f)) << n << " " << odd;
            EXPECT_TRUE (isAtMost (v.data(), n, -89.9f));

            v[odd] = notANumber;
            EXPECT_FALSE (isConstant (v.data(), n));
            EXPECT_FALSE (isConstantAt (v.data(), n, -90.0f));
            // A NaN fails isAtMost even against 0, which is above every other element.
            EXPECT_FALSE (isAtMost (v.data(), n, 0.0f));
        }
    }

    const float zeros[] = { 0.0f, -0.0f, 0.0f };
    // Positive and negative zero both count as 0 here: the check compares values, not bits.
    EXPECT_TRUE (isConstantAt (zeros, 3, 0.0f));
}

// A constant block converts with one exp (or log); it must be the number every sample of a
// varying block gets.
TEST (VectorFunctions, ConstantBlocksConvertToTheNumbersOfVaryingOnes)
{
    for (float value : { 69.3f, -20.0f, 0.0f, 140.0f, 440.0f })
    {
        // Both conversions are plain functions taking a pointer and a count, so they fit in one
        // list.
        for (auto convert : { notesToFrequencies, frequenciesToNotes })
        {
            std::vector<float> constant (100, value), varying (100, value);
            // The last sample differs so the block is not constant. Every sample before it must
            // equal the constant block's bit for bit, NaN results included.
            varying.back() = value + 1.0f;
            convert (constant.data(), constant.size());
            convert (varying.data(), varying.size());
            for (std::size_t i = 0; i + 1 < constant.size(); ++i)
                ASSERT_TRUE (sameBits (constant[i], varying[i])) << value;
        }
    }
}

TEST (PhaseWrap, BlockFunctionsGiveTheScalarResults)
{
    // Small phases take the vectorised path; a large or NaN one sends the whole block the plain way.
    for (double scale : { 1.0, 1.0e9, 1.0e12 })
    {
        std::vector<double> phases;
        for (int i = 0; i < 150; ++i)
            phases.push_back (scale * std::sin (0.37 * i) * 3.0);
        phases.push_back (-2.0);
        phases.push_back (-0.0);
        std::vector<float> out (phases.size());
        toFloatPhases (phases.data(), out.data(), phases.size());
        for (std::size_t i = 0; i < phases.size(); ++i)
            ASSERT_TRUE (sameBits (out[i], toFloatPhase (wrapPhase (phases[i])))) << phases[i];
    }
    // A NaN in the block must come out NaN, while its neighbours still get their exact wrapped
    // values.
    const double withNaN[] = { 0.25, std::nan (""), -0.5 };
    float out3[3];
    toFloatPhases (withNaN, out3, 3);
    EXPECT_TRUE (sameBits (out3[0], 0.25f) && std::isnan (out3[1]) && sameBits (out3[2], -0.5f));

    // Each ramp value is checked against start + i × increment computed from i, so an accumulated
    // ramp that drifts fails. The cases include a negative step, a step of 1e8 and a NaN step.
    for (const auto& [start, increment] : { std::pair { 0.0, 440.0 / 48000.0 }, std::pair { -0.3, 1.0e-3 }, std::pair { 0.99, -0.75 },
                                            std::pair { 0.5, 1.0e8 }, std::pair { 0.1, std::nan ("") } })
    {
        std::vector<float> ramp (700);
        rampPhases (start, increment, ramp.data(), ramp.size());
        for (std::size_t i = 0; i < ramp.size(); ++i)
            ASSERT_TRUE (sameBits (ramp[i], toFloatPhase (wrapPhase (start + (double) i * increment)))) << start << " + " << i << " x " << increment;
    }
}

// Channels integrated side by side must each get the phases of the one-channel running sum: any
// count of channels (the lanes of a group, and the short last group), lengths around the
// four-sample steps, and frequencies that are huge, negative, tiny, infinite or NaN.
TEST (PhaseWrap, ChannelsSideBySideGiveTheRunningSumOfEach)
{
    const float special[] = { 1.0e30f, -3.0e9f, 1.0e-40f, -0.0f, inf, notANumber, 24000.0f, -440.0f };
    // Seven channels of 140 frequencies. Channel 6 gets the special values at i = 4, 13, 22 and so
    // on, in list order; the others wobble around 440 × (c + 1) Hz.
    std::vector<std::vector<float>> f (7);
    for (std::size_t c = 0; c < f.size(); ++c)
        for (int i = 0; i < 140; ++i)
            f[c].push_back (c == 6 && i % 9 == 4 ? special[(std::size_t) (i / 9) % 8] : 440.0f * (float) (c + 1) + 37.0f * (float) std::sin (0.1 * i * (double) c));
    // One start per channel, including sums far from the wrapped range such as 3e9 and 1e17.
    const double starts[] = { 0.0, 0.75, -0.5, 3.0e9, 1.0e17, -0.25, 0.999999 };

    // Every channel count from 1 to 7, each with lengths on both sides of multiples of four.
    for (std::size_t channels = 1; channels <= f.size(); ++channels)
    {
        for (std::size_t n : { 1, 2, 4, 5, 8, 9, 131, 140 })
        {
            std::vector<const float*> in;
            std::vector<std::vector<float>> out (channels, std::vector<float> (n));
            std::vector<float*> outPointers;
            std::vector<double> sums, sumsOnly;
            for (std::size_t c = 0; c < channels; ++c)
            {
                in.push_back (f[c].data());
                outPointers.push_back (out[c].data());
                sums.push_back (starts[c]);
            }
            sumsOnly = sums;
            // The first call writes phases. The second, with null outputs, must still advance its
            // sums exactly the same way.
            integratePhases (sums.data(), in.data(), 48000.0, outPointers.data(), channels, n);
            integratePhases (sumsOnly.data(), in.data(), 48000.0, nullptr, channels, n);

            for (std::size_t c = 0; c < channels; ++c)
            {
                double sum = starts[c];
                for (std::size_t i = 0; i < n; ++i)
                {
                    // Output i holds the phase before frequency i is added: sample 0 is the start,
                    // and sample 1 adds f[0] / 48000.
                    if (i > 0)
                        sum += f[c][i - 1] / 48000.0;
                    ASSERT_TRUE (sameBits (out[c][i], toFloatPhase (wrapPhase (sum)))) << channels << " channels, channel " << c << ", sample " << i;
                }
                // The sums left by both calls must equal the reference's sum after its last
                // sample, or be NaN when it is NaN.
                for (double made : { sums[c], sumsOnly[c] })
                    ASSERT_TRUE (std::isnan (sum) ? std::isnan (made) : made == sum) << channels << " channels, channel " << c;
            }
        }
    }
}

// Positions in a cycle, as the tempo-locked LFO takes them: fmod's very bits for positions of
// every size and sign, exact multiples and their neighbours, huge quotients, zeros and
// non-finite values, by divisors of both signs.
TEST (VectorRemainder, GivesTheBitsOfFmod)
{
    // The fixed seed 7 gives the same random positions in every run.
    std::mt19937_64 random (7);
    std::uniform_real_distribution<double> unit (-1.0, 1.0);
    const double divisors[] = { 4.0, 0.75, 1.0 / 3.0, 6.4, -2.5, 1.0e-3, 96.0 };
    for (const double d : divisors)
    {
        std::vector<double> x;
        for (int i = 0; i < 4000; ++i)
            x.push_back (unit (random) * std::pow (10.0, (double) (i % 12) - 2.0)); // 0.01 .. 10^9
        for (int k = -40; k <= 40; ++k)
            for (const double step : { -1.0, 0.0, 1.0 })
                x.push_back (std::nextafter ((double) k * d, (double) k * d + step));
        for (const double v : { 0.0, -0.0, 1.0e300, -1.0e300, 1.0e-300, std::numeric_limits<double>::infinity(),
                                std::numeric_limits<double>::quiet_NaN() })
            x.push_back (v);

        std::vector<double> out (x.size());
        remainderBlock (x.data(), d, out.data(), x.size());
        for (std::size_t i = 0; i < x.size(); ++i)
        {
            // fmod keeps the sign of x, and memcmp compares all 64 bits, so a -0.0 result must
            // stay -0.0.
            const double expected = std::fmod (x[i], d);
            // An infinite x gives NaN from fmod. NaN results only have to be NaN, in any bit
            // pattern.
            if (std::isnan (expected))
                EXPECT_TRUE (std::isnan (out[i])) << x[i];
            else
                EXPECT_EQ (std::memcmp (&out[i], &expected, sizeof expected), 0) << x[i] << " by " << d << ": " << out[i] << " for " << expected;
        }
    }
}
