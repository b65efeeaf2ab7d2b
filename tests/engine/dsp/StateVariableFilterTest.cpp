/*
 * Checks a state-variable filter three ways: against a double-precision bilinear reference and a
 * direct biquad, for staying bounded under a jumping cutoff, and for recovery from NaN. It also
 * checks that a two-section filter gives bit for bit what two one-section filters give in series.
 * Input comes from a seeded noise generator, so every run and every call of the same length gets
 * the same samples. Parameters come either from constant() or from per-sample buffers.
 */
#include "engine/dsp/BiquadFilter.h"
#include "engine/dsp/StateVariableFilter.h"

#include "SameBits.h"

#include <gtest/gtest.h>

#include <cmath>
#include <limits>
#include <vector>

namespace
{
// Fills n samples from a fixed linear congruential sequence starting at 12345, so two calls of the
// same length return identical vectors.
std::vector<float> noise (std::size_t n)
{
    std::vector<float> x (n);
    uint32_t state = 12345;
    for (auto& v : x)
    {
        state = state * 1664525u + 1013904223u;
        // The top 24 bits of the state, over 2^24, lie in [0, 1). Doubled and shifted down by 1
        // they span [-1, 1): a shifted state of 0 gives -1.0.
        v = (float) (state >> 8) / (float) (1u << 24) * 2.0f - 1.0f;
    }
    return x;
}

// The same bilinear section in double precision: the reference both float filters approximate.
std::vector<float> referenceSections (std::vector<float> x, uint32_t type, double f, double r, int stages)
{
    // K uses the hardcoded 48000 Hz rate, which the tests' prepare calls match. Q turns resonance
    // in dB into a linear factor: 12 dB gives about 3.98, 0 dB gives 1.
    const double K = std::tan (3.141592653589793 * f / 48000.0), Q = std::pow (10.0, r / 20.0);
    const double d = 1.0 + K / Q + K * K;
    double b[3];
    switch (type)
    {
        // Numerators are divided by d in the loop, not here. Type 0 is the low-pass form, and
        // every type above 2 falls to the default numerator.
        case 0: b[0] = K * K, b[1] = 2 * K * K, b[2] = K * K; break;
        case 1: b[0] = 1, b[1] = -2, b[2] = 1; break;
        case 2: b[0] = K / Q, b[1] = 0, b[2] = -K / Q; break;
        default: b[0] = 1 + K * K, b[1] = 2 * (K * K - 1), b[2] = 1 + K * K; break;
    }
    const double a1 = 2 * (K * K - 1) / d, a2 = (1 - K / Q + K * K) / d;
    // Each section starts from zero state and runs over the whole block before the next one. The
    // vector is taken by value, so the caller's input is left untouched.
    for (int s = 0; s < stages; ++s)
    {
        double x1 = 0, x2 = 0, y1 = 0, y2 = 0;
        for (auto& v : x)
        {
            const double y = (b[0] * v + b[1] * x1 + b[2] * x2) / d - a1 * y1 - a2 * y2;
            x2 = x1, x1 = v, y2 = y1, y1 = y;
            // Each section's output is stored as float, so the next section is fed float-rounded
            // samples rather than the double y.
            v = (float) y;
        }
    }
    return x;
}

BiquadFilterParameters constant (float frequency, float resonance)
{
    BiquadFilterParameters p;
    p.frequency.setConstant (frequency);
    p.resonance.setConstant (resonance);
    return p;
}
} // namespace

TEST (StateVariableFilter, HasTheResponseOfTheMatchingBiquad)
{
    // Both float filters realise the same bilinear section; near DC the state-variable form is
    // the more accurate of the two, so both are measured against a double-precision reference.
    for (uint32_t type : { 0u, 1u, 2u, 3u })
        for (float frequency : { 40.0f, 1000.0f, 12000.0f })
            for (float resonance : { -12.0f, 0.0f, 12.0f })
                for (int stages : { 1, 2 })
                {
                    // Both filters get the same constructor argument, rate, type and section
                    // count. The loops cover 4 types, 3 cutoffs, 3 resonances and 2 section
                    // counts: 72 cases.
                    StateVariableFilter svf (2);
                    BiquadFilter biquad (2);
                    svf.prepare (1, 48000.0);
                    biquad.prepare (1, 48000.0);
                    svf.type = biquad.type = type;
                    svf.stageCount = biquad.stageCount = stages;

                    // b copies a so both filters see the same noise.
                    auto a = noise (4096), b = a;
                    const auto reference = referenceSections (a, type, frequency, resonance, stages);
                    svf.process (a.data(), 4096, 0, constant (frequency, resonance));
                    biquad.process (b.data(), 4096, 0, constant (frequency, resonance));

                    auto relativeError = [&] (const std::vector<float>& y) {
                        double error = 0.0, energy = 0.0;
                        for (std::size_t i = 0; i < y.size(); ++i)
                        {
                            error += (y[i] - reference[i]) * (y[i] - reference[i]);
                            energy += reference[i] * reference[i];
                        }
                        // RMS error over RMS reference. The 1e-30 keeps a silent reference from
                        // dividing by zero.
                        return std::sqrt (error / (energy + 1e-30));
                    };
                    const auto where = ::testing::Message() << "type " << type << " at " << frequency << " Hz, " << resonance << " dB, " << stages << " sections";
                    EXPECT_LT (relativeError (a), 1e-4) << where;
                    // The state-variable form may be no worse than the biquad, except that any
                    // error up to 1e-5 passes. A biquad error of 3e-6 gives a bound of 1e-5; one
                    // of 5e-5 gives a bound of 5e-5.
                    EXPECT_LE (relativeError (a), std::max (1e-5, relativeError (b))) << where;
                }
}

TEST (StateVariableFilter, StaysBoundedWhileItsCutoffJumpsEverySample)
{
    // The worst a modulation source can do: the cutoff leaps between the ends of the range on
    // every sample, with resonance. A direct-form biquad held for blocks of samples blows up here.
    StateVariableFilter svf (2);
    svf.prepare (1, 48000.0);
    svf.stageCount = 2;

    std::vector<float> cutoff (4096), resonance (4096, 18.0f), x (4096);
    for (std::size_t i = 0; i < x.size(); ++i)
    {
        // Integer division holds each end for three samples: samples 0 to 2 at 30 Hz, 3 to 5 at
        // 23000 Hz, and so on.
        cutoff[i] = (i / 3) % 2 == 0 ? 30.0f : 23000.0f;
        x[i] = std::sin (0.01f * (float) i);
    }
    BiquadFilterParameters p;
    p.frequency.setBuffer (cutoff.data());
    p.resonance.setBuffer (resonance.data());

    // The filter is not reset between types, so each type starts from the state the previous one
    // left. y is a fresh copy of the sine each time.
    for (uint32_t type : { 0u, 1u, 2u, 3u })
    {
        svf.type = type;
        auto y = x;
        svf.process (y.data(), 4096, 0, p);
        for (float v : y)
            ASSERT_LT (std::fabs (v), 200.0f) << "type " << type; // resonance 18 dB allows a gain of about 8 per section
    }
}

TEST (StateVariableFilter, RecoversFromNonFiniteInputAndClearsSectionsTakenOutOfUse)
{
    StateVariableFilter svf (2);
    svf.prepare (1, 48000.0);
    svf.stageCount = 2;
    std::vector<float> x (64, 0.5f);
    x[5] = std::numeric_limits<float>::quiet_NaN();
    // This block's output is not checked. Only the next block, run on the state it left and with a
    // NaN cutoff, must come out finite.
    svf.process (x.data(), 64, 0, constant (1000.0f, 0.0f));
    std::vector<float> y (64, 0.5f);
    svf.process (y.data(), 64, 0, constant (std::numeric_limits<float>::quiet_NaN(), 0.0f));
    for (float v : y)
        EXPECT_TRUE (std::isfinite (v));

    // Clearing from section 1 on must zero the state reported for (0, 1), while (0, 0) keeps the
    // nonzero value its 0.5 input left.
    svf.resetStages (1);
    EXPECT_EQ (svf.stateFor (0, 1).ic1, 0.0f);
    EXPECT_NE (svf.stateFor (0, 0).ic2, 0.0f);
}

TEST (StateVariableFilter, TwoSectionsGiveTheBitsOfTwoSingleSectionsInSeries)
{
    // The double filter runs both sections in one pass over the samples; each section must still
    // give exactly what it gives alone, with a steady and a moving cutoff, over calls of any length.
    std::vector<float> cutoff (512), resonance (512);
    for (std::size_t i = 0; i < cutoff.size(); ++i)
    {
        // (i * 37) % 101 steps the cutoff over 200 to 9200 Hz out of order: i = 3 gives 10, so
        // 1100 Hz. Resonance climbs from -6 to 8.95 dB and restarts every 300 samples.
        cutoff[i] = 200.0f + 9000.0f * (float) ((i * 37) % 101) / 100.0f;
        resonance[i] = -6.0f + 0.05f * (float) (i % 300);
    }
    BiquadFilterParameters moving;
    moving.frequency.setBuffer (cutoff.data());
    moving.resonance.setBuffer (resonance.data());

    for (uint32_t type : { 0u, 1u, 2u, 3u })
        for (const auto& p : { constant (3000.0f, 9.0f), moving })
        {
            StateVariableFilter both (2), first (1), second (1);
            for (auto* f : { &both, &first, &second })
            {
                f->prepare (1, 48000.0);
                f->type = type;
            }
            both.stageCount = 2;

            auto a = noise (512), b = a;
            // The lengths 100, 1 and 411 cover all 512 samples, including a single-sample call, so
            // state carried across calls is compared too.
            for (const auto& [start, n] : { std::pair { 0u, 100u }, { 100u, 1u }, { 101u, 411u } })
            {
                both.process (a.data() + start, n, 0, p);
                first.process (b.data() + start, n, 0, p);
                second.process (b.data() + start, n, 0, p);
            }
            for (std::size_t i = 0; i < a.size(); ++i)
                ASSERT_TRUE (sameBits (a[i], b[i])) << "type " << type << ", sample " << i << ": " << a[i] << " vs " << b[i];
        }
}
