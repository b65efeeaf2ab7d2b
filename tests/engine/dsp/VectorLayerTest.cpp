#include "engine/dsp/VectorFunctions.h"
#include "engine/dsp/VectorPrimitives.h"

#include <gtest/gtest.h>

#include <cmath>
#include <functional>
#include <limits>
#include <vector>

namespace
{
// Every primitive against a scalar reference, on odd lengths and unaligned starts.
struct UnaryCase
{
    const char* name;
    std::function<void (const float*, float*, std::size_t)> vector;
    std::function<float (float)> scalar;
};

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

    for (std::size_t n : { 1u, 3u, 17u, 63u, 1023u })
        for (std::size_t offset : { 0u, 1u, 3u })
            for (const auto& c : cases)
            {
                const bool positive = std::string (c.name) == "sqrt" || std::string (c.name) == "ln";
                auto input = testInput (n + offset, positive ? 3.0f : 0.0f);
                std::vector<float> out (n + offset, -99.0f);
                c.vector (input.data() + offset, out.data() + offset, n);
                for (std::size_t i = 0; i < n; ++i)
                    ASSERT_FLOAT_EQ (out[offset + i], c.scalar (input[offset + i])) << c.name << " n=" << n << " i=" << i;
                for (std::size_t i = 0; i < offset; ++i)
                    ASSERT_EQ (out[i], -99.0f) << c.name << " wrote before its start";
            }
}

TEST (VectorPrimitives, BinaryOperationsAndReductions)
{
    for (std::size_t n : { 1u, 5u, 31u, 4096u })
    {
        auto a = testInput (n + 1, 0.0f), b = testInput (n + 1, 4.0f);
        std::vector<float> out (n + 1);
        const float* pa = a.data() + 1;
        const float* pb = b.data() + 1;
        float* po = out.data() + 1;

        vec::add (pa, pb, po, n);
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
        EXPECT_EQ (po[n - 1], 1.0f + 0.5f * (float) (n - 1));
    }
}

TEST (VectorFunctions, MultiplyAndScaleAddInPlaceAndOutOfPlace)
{
    std::vector<float> a { 1, 2, 3 }, b { 4, 5, 6 }, c { 1, 1, 1 }, out (3);
    multiplyAdd (a.data(), b.data(), c.data(), out.data(), 3);
    EXPECT_EQ (out, (std::vector<float> { 5, 11, 19 }));
    multiplyAdd (a.data(), b.data(), c.data(), c.data(), 3);
    EXPECT_EQ (c, (std::vector<float> { 5, 11, 19 }));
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
    thresholdSquare (in, 0.5f, 1.0f, out, 3);
    EXPECT_EQ (out[0], -1.0f);
    EXPECT_EQ (out[1], 1.0f);
    EXPECT_EQ (out[2], 0.5f);

    float flat[] = { 2.0f, 2.0f, 2.0f, 2.0f };
    EXPECT_TRUE (isConstant (flat, 4));
    flat[3] = 2.0001f;
    EXPECT_FALSE (isConstant (flat, 4));
    flat[3] = std::numeric_limits<float>::quiet_NaN();
    EXPECT_FALSE (isConstant (flat, 4));
}

TEST (VectorFunctions, NotesAndFrequencies)
{
    float data[] = { 0.0f, 69.0f, 127.0f };
    notesToFrequencies (data, 3);
    EXPECT_NEAR (data[0], 8.175799f, 1e-5f);
    EXPECT_NEAR (data[1], 440.0f, 1e-3f);
    frequenciesToNotes (data, 3);
    EXPECT_NEAR (data[0], 0.0f, 1e-4f);
    EXPECT_NEAR (data[1], 69.0f, 1e-4f);
    EXPECT_NEAR (data[2], 127.0f, 1e-4f);
}
