/*
 * Runs the Waveshaper one sample at a time through prepare and process, with drive and offset
 * given either as constants or as per-sample buffers. Each curve is checked at points whose output
 * is known, and the ripple and DC-block stages are checked after the curve. PhaseCurver is checked
 * the same way: a constant pivot and a buffer of pivots must bend the phase identically.
 */
#include "engine/dsp/PhaseCurver.h"
#include "engine/dsp/Waveshaper.h"

#include <gtest/gtest.h>

#include <cmath>
#include <vector>

TEST (Waveshaper, CurvesAtTheirReferencePoints)
{
    const struct
    {
        int type;
        float input, drive, offset, expected;
        // Defaults to false, so only the rational case that expects 0.01 turns it on.
        bool positiveCurve = false;
    } cases[] = {
        { Waveshaper::clip, 1.5f, 0.0f, 0.0f, 1.0f },
        { Waveshaper::clip, 0.6f, 0.0f, 50.0f, 1.0f },
        { Waveshaper::cubic, 1.0f, 0.0f, 0.0f, 1.0f },
        { Waveshaper::cubic, 0.5f, 0.0f, 0.0f, 0.6875f },
        { Waveshaper::hyperbolicTangent, 1.0f, 0.0f, 0.0f, 1.0f },
        { Waveshaper::exponential, -2.0f, 0.5f, 0.0f, -(1.0f - std::exp (-11.0f)) },
        { Waveshaper::sine, 1.0f, 0.0f, 0.0f, 1.0f },
        { Waveshaper::chebyshev2, 0.0f, 0.0f, 0.0f, -1.0f },
        { Waveshaper::chebyshev3, 0.5f, 0.0f, 0.0f, -1.0f },
        { Waveshaper::chebyshev5, 1.0f, 0.0f, 0.0f, 1.0f },
        { Waveshaper::rational, 0.3f, 0.0f, 0.0f, 0.3f },
        { Waveshaper::rational, 0.5f, 1.0f, 0.0f, 0.01f, true },
        { Waveshaper::rational, 0.5f, 1.0f, 0.0f, 0.5f * 1.98f / (1.0f - 0.98f + 0.98f) },
        { Waveshaper::power, 0.0f, 1.0f, 0.0f, 0.0f },
        { Waveshaper::power, -0.25f, 1.0f, 0.0f, -0.70710678f },
        { Waveshaper::softKneeLimiter, 0.25f, 6.0f, 0.0f, 0.25f },
        { Waveshaper::softKneeLimiter, 4.0f, 6.0f, 0.0f, 1.0f },
        { Waveshaper::softKneeLimiter, -4.0f, 6.0f, 0.0f, -1.0f },
        { Waveshaper::softKneeLimiter, 3.0f, 0.0f, 0.0f, 1.0f },
        { 13, 3.0f, 0.0f, 0.0f, 3.0f },
    };

    for (const auto& c : cases)
    {
        // A fresh shaper for each case, prepared for one channel at 48 kHz before process, so no
        // case sees another's state.
        Waveshaper shaper;
        shaper.type = c.type;
        shaper.positiveCurve = c.positiveCurve;
        shaper.prepare (1, 48000.0);
        WaveshaperParameters p;
        p.drive.setConstant (c.drive);
        p.offset.setConstant (c.offset);
        float x = c.input;
        shaper.process (&x, 1, 0, p);
        EXPECT_NEAR (x, c.expected, 1e-5f) << "type " << c.type << " input " << c.input;
    }
}

TEST (Waveshaper, ZeroDriveLeavesThePhaseRampUntouchedAndRippleAndDcBlockApply)
{
    Waveshaper shaper;
    shaper.type = Waveshaper::rational;
    shaper.positiveCurve = true;
    shaper.prepare (1, 48000.0);

    std::vector<float> ramp (256), zeros (256, 0.0f);
    for (unsigned i = 0; i < ramp.size(); ++i)
        ramp[i] = i / 256.0f;
    auto shaped = ramp;
    WaveshaperParameters p;
    p.drive.setBuffer (zeros.data());
    shaper.process (shaped.data(), 256, 0, p);
    // Exact equality: with zero drive, the rational curve must return every ramp value bit for
    // bit.
    EXPECT_EQ (shaped, ramp);

    // Ripple: 0.3 x depth x sin (5 pi x (5 rate + 0.1)) after the curve.
    shaper.type = Waveshaper::cubic;
    shaper.ripple = true;
    std::vector<float> depth (1, 1.0f), rippleRate (1, 0.0f);
    p.rippleDepth.setBuffer (depth.data());
    p.rippleRate.setBuffer (rippleRate.data());
    // When the rate is 0, the sine's argument also scales with the cubic's output of 0.6875, as
    // the expected value shows.
    float x = 0.5f;
    shaper.process (&x, 1, 0, p);
    EXPECT_NEAR (x, 0.6875f + 0.3f * std::sin (5.0f * 3.14159265f * 0.6875f * 0.1f), 1e-5f);

    // The DC block removes a constant offset within a second.
    shaper.type = Waveshaper::clip;
    shaper.ripple = false;
    shaper.dcBlock = true;
    // Back to default parameters, so drive and offset no longer carry the ripple buffers.
    p = WaveshaperParameters();
    std::vector<float> dc (4096);
    // 12 blocks of 4096 samples is 49152 samples, just over one second at 48 kHz. Each block is
    // refilled with 0.5 because process overwrites it in place.
    for (int block = 0; block < 12; ++block)
    {
        std::fill (dc.begin(), dc.end(), 0.5f);
        shaper.process (dc.data(), 4096, 0, p);
    }
    EXPECT_LT (std::abs (dc.back()), 0.01f);
}

TEST (PhaseCurver, BendsThePhaseAtThePivot)
{
    const struct
    {
        float pivot, phase, expected;
    } cases[] = {
        { 0.25f, 0.25f, 0.75f }, { 0.25f, 0.125f, 0.375f }, { 0.25f, 1.0f, 1.0f }, { 0.5f, 0.3f, 0.3f },
        // Pivots 0 and 1 are taken as 0.01 and 0.99.
        { 0.0f, 0.01f, 0.99f }, { 1.0f, 0.99f, 0.01f },
    };

    // The pivot maps to 1 − pivot. With pivot 0.25, phase 0.125 lands at 0.375, three times
    // itself, and pivot 0.5 leaves every phase as it is.
    PhaseCurver curver;
    for (const auto& c : cases)
    {
        // A constant, and a buffer that varies over the call: the same curve.
        float constant = c.phase;
        PhaseCurverParameters p;
        p.pivot.setConstant (c.pivot);
        curver.process (&constant, 1, p);
        EXPECT_NEAR (constant, c.expected, 1e-6f) << "pivot " << c.pivot << " phase " << c.phase;

        float varying[] = { c.phase, 0.5f };
        const float pivots[] = { c.pivot, 0.5f };
        // The second sample's pivot of 0.5 is the identity, so a correct result at both samples
        // shows the buffer is read per sample.
        p.pivot.setBuffer (pivots);
        curver.process (varying, 2, p);
        EXPECT_NEAR (varying[0], c.expected, 1e-6f);
        EXPECT_NEAR (varying[1], 0.5f, 1e-6f);
    }
}
