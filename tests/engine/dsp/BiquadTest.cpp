/*
 * Checks the biquad's coefficients and its filter. BiquadCoefficients::compute turns a frequency,
 * resonance, gain and type into b0..b2, a1 and a2 at the sample rate set beforehand, and
 * magnitudeAt gives the response at a frequency over half that rate. The first tests check each
 * type's response at DC, its centre and Nyquist, and check the low-pass coefficients against the
 * bilinear formula. A further test runs the coefficients on a sine to show that magnitudeAt is the
 * gain they apply. The last tests cover BiquadFilter: how it holds coefficients across a call, how
 * it cascades sections, and how it recovers after an infinite input.
 */
#include "engine/dsp/BiquadFilter.h"

#include <gtest/gtest.h>

#include <cmath>
#include <vector>

namespace
{
constexpr double pi = 3.141592653589793;

// The rate is set before compute, so the coefficients are for that rate. The default of 44100
// gives the Nyquist of 22050 that the first test divides by.
BiquadCoefficients make (float f, float r, float g, unsigned type, float rate = 44100.0f)
{
    BiquadCoefficients c;
    c.sampleRate = rate;
    c.compute (f, r, g, type);
    return c;
}

// An amplitude ratio in dB: 2 gives about 6.02 and 0.5 about -6.02.
double decibels (double x) { return 20.0 * std::log10 (x); }
} // namespace

TEST (BiquadCoefficients, EveryTypeAtDcCentreAndNyquist)
{
    // Frequencies are divided by this to get magnitudeAt's argument: 1000 Hz gives about 0.0454,
    // and Nyquist gives 1.
    const double nyquist = 22050.0;
    const struct
    {
        unsigned type;
        float resonance, gain;
        double dc, atCentre, atNyquist; // magnitudes in dB; NAN = not checked
    } cases[] = {
        { BiquadCoefficients::lowPass, 0.0f, 0.0f, 0.0, 0.0, -200.0 },     // Q 1: 0 dB at the cutoff
        { BiquadCoefficients::highPass, 0.0f, 0.0f, -200.0, 0.0, 0.0 },
        { BiquadCoefficients::bandPass, 0.0f, 0.0f, -200.0, 0.0, -200.0 },
        { BiquadCoefficients::notch, 0.0f, 0.0f, 0.0, -200.0, 0.0 },
        { BiquadCoefficients::peak, 0.0f, 6.0f, 0.0, 6.0, 0.0 },
        { BiquadCoefficients::peak, 0.0f, -6.0f, 0.0, -6.0, 0.0 },
        { BiquadCoefficients::peak, 0.0f, 0.0f, 0.0, 0.0, 0.0 },
        { BiquadCoefficients::lowShelf, 6.0f, 0.0f, 6.0, NAN, 0.0 },      // the shelf gain is the resonance
        { BiquadCoefficients::lowShelf, -6.0f, 0.0f, -6.0, NAN, 0.0 },
        { BiquadCoefficients::highShelf, 6.0f, 0.0f, 0.0, NAN, 6.0 },
        { BiquadCoefficients::allPass, 3.0f, 0.0f, 0.0, 0.0, 0.0 },
    };

    for (const auto& c : cases)
    {
        const auto k = make (1000.0f, c.resonance, c.gain, c.type);
        auto check = [&] (double frequency, double expected, const char* where) {
            const double m = k.magnitudeAt (frequency / nyquist);
            if (std::isnan (expected))
                return;
            // A zero's level in dB would be minus infinity, so it is checked as a linear magnitude
            // under 1e-3, which is -60 dB.
            if (expected <= -200.0)
                EXPECT_LT (m, 1e-3) << "type " << c.type << " at " << where;
            else
                EXPECT_NEAR (decibels (m), expected, 0.05) << "type " << c.type << " at " << where;
        };
        check (0.0, c.dc, "DC");
        check (1000.0, c.atCentre, "centre");
        check (nyquist, c.atNyquist, "Nyquist");
    }
}

TEST (BiquadCoefficients, LowPassMatchesItsFormula)
{
    const auto k = make (1000.0f, 0.0f, 0.0f, BiquadCoefficients::lowPass);
    // The bilinear transform's prewarped frequency, tan(pi f / fs). With a resonance of 0 (Q 1)
    // the low pass's b0 is K² / (1 + K + K²).
    const float K = std::tan ((float) (1000.0 * pi / 44100.0));
    EXPECT_FLOAT_EQ (k.b0, K * K / (1.0f + K + K * K));
    EXPECT_FLOAT_EQ (k.b2, k.b0);
    // The gain at DC is H(z = 1), the sum of the b's over 1 + a1 + a2, and a low pass must pass DC
    // at unity.
    EXPECT_NEAR ((k.b0 + k.b1 + k.b2) / (1.0f + k.a1 + k.a2), 1.0f, 1e-5f);

    auto unchanged = k;
    // A type that compute does not know leaves every coefficient as it was, so the copy still
    // holds the 1000 Hz values.
    unchanged.compute (500.0f, 0.0f, 0.0f, 8); // no such type
    EXPECT_EQ (unchanged.b0, k.b0);
}

// The displays draw from magnitudeAt: it must be the gain the filter itself applies to a tone,
// at any sample rate, with x the tone's frequency over half the sample rate.
TEST (BiquadCoefficients, MagnitudeIsTheGainTheFilterApplies)
{
    const struct
    {
        unsigned type;
        float cutoff, resonance, gain, rate;
        double tone;
    } cases[] = {
        { BiquadCoefficients::lowPass, 1000.0f, 6.0f, 0.0f, 44100.0f, 1000.0 },  // resonant peak
        { BiquadCoefficients::lowPass, 500.0f, -3.0f, 0.0f, 48000.0f, 4100.0 },  // stop band
        { BiquadCoefficients::highPass, 2000.0f, 0.0f, 0.0f, 44100.0f, 310.0 },
        { BiquadCoefficients::peak, 3000.0f, 0.0f, 9.0f, 96000.0f, 3001.0 },
        { BiquadCoefficients::notch, 1000.0f, 0.0f, 0.0f, 44100.0f, 1500.0 },
    };

    for (const auto& c : cases)
    {
        const auto k = make (c.cutoff, c.resonance, c.gain, c.type, c.rate);

        // Direct form I on a long sine; the peak of the settled half is the gain.
        double x1 = 0, x2 = 0, y1 = 0, y2 = 0, peak = 0;
        // One second of samples. Only the second half is measured, once the start's transient has
        // died away.
        const int length = (int) c.rate;
        for (int n = 0; n < length; ++n)
        {
            const double x = std::sin (2.0 * pi * c.tone * n / c.rate);
            // The difference equation with a0 taken as 1, which is the form the stored
            // coefficients are in.
            const double y = k.b0 * x + k.b1 * x1 + k.b2 * x2 - k.a1 * y1 - k.a2 * y2;
            x2 = x1, x1 = x, y2 = y1, y1 = y;
            if (n > length / 2)
                peak = std::max (peak, std::fabs (y));
        }

        // x is the tone over half the rate: 3001 Hz at 96 kHz gives about 0.0625, and the same
        // tone at 44100 Hz would give a different x.
        EXPECT_NEAR (decibels (k.magnitudeAt (c.tone / (c.rate / 2.0))), decibels (peak), 0.05)
            << "type " << c.type << " at " << c.tone << " Hz, " << c.rate << " Hz sample rate";
    }
}

TEST (BiquadFilter, HoldsCoefficientsPerSegmentAndCascadesSections)
{
    BiquadFilter filter (2);
    filter.prepare (1, 44100.0);

    // Frequency per sample but resonance constant: one set of coefficients for the call.
    std::vector<float> sweep (256), in (256, 0.0f);
    for (int i = 0; i < 256; ++i)
        sweep[(std::size_t) i] = 200.0f + 10.0f * (float) i;
    BiquadFilterParameters p;
    p.frequency.setBuffer (sweep.data());
    p.resonance.setConstant (0.0f);
    // A constant resonance leaves one set of coefficients for the whole call, computed from the
    // first sample's frequency of 200.
    filter.process (in.data(), 256, 0, p);
    EXPECT_EQ (filter.lastFrequency, 200.0f);

    // Both per sample with blockSize 64: the last segment starts at sample 192.
    std::vector<float> res (256, 0.0f);
    p.resonance.setBuffer (res.data());
    filter.process (in.data(), 256, 0, p);
    // With both parameters per sample, each 64-sample segment gets its own set. The last set comes
    // from sweep[192], which is 200 + 10 × 192 = 2120.
    EXPECT_EQ (filter.lastFrequency, sweep[192]);

    // Two sections in series double the attenuation in the stop band.
    auto response = [] (int stages) {
        BiquadFilter f (2);
        f.prepare (1, 44100.0);
        f.stageCount = stages;
        BiquadFilterParameters q;
        q.frequency.setConstant (500.0f);
        q.resonance.setConstant (-3.0f);
        std::vector<float> tone (4096);
        for (std::size_t i = 0; i < tone.size(); ++i)
            tone[i] = std::sin (2.0f * (float) pi * 5000.0f * (float) i / 44100.0f);
        // 5000 Hz is a decade above the 500 Hz cutoff, well into the stop band.
        f.process (tone.data(), 4096, 0, q);
        float peak = 0.0f;
        for (std::size_t i = 2048; i < tone.size(); ++i)
            peak = std::max (peak, std::fabs (tone[i]));
        return decibels (peak);
    };
    // The tolerance of 2 dB leaves room for the cascade's ripple and for a peak that is read from
    // samples.
    EXPECT_NEAR (response (2), 2.0 * response (1), 2.0);
}

TEST (BiquadFilter, RecoversFromNonFiniteInput)
{
    BiquadFilter filter;
    filter.prepare (1, 48000.0);
    BiquadFilterParameters p;
    p.frequency.setConstant (1000.0f);
    std::vector<float> x (64, 0.0f);
    // An infinite sample at 3 runs into the recursion's state. The second call, of a plain 0.5,
    // must come out finite, so that state has to be recovered by then.
    x[3] = std::numeric_limits<float>::infinity();
    filter.process (x.data(), 64, 0, p);
    std::vector<float> y (64, 0.5f);
    filter.process (y.data(), 64, 0, p);
    for (float v : y)
        EXPECT_TRUE (std::isfinite (v));
}
