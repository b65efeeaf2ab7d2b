#include "engine/dsp/Gain.h"
#include "engine/dsp/PeakMeter.h"

#include "SameBits.h"

#include <gtest/gtest.h>

#include <cmath>
#include <vector>

TEST (Gain, ConstantAndPerSampleDecibels)
{
    Gain gain;
    std::vector<float> buffer (8, 1.0f);

    GainParameters p;
    p.gain.setConstant (0.0f);
    gain.process (buffer.data(), 8, p);
    EXPECT_EQ (buffer[0], 1.0f);

    p.gain.setConstant (-6.0f);
    gain.process (buffer.data(), 8, p);
    EXPECT_NEAR (buffer[7], 0.501187f, 1e-6f);

    std::vector<float> ones (3, 1.0f);
    const float gains[] = { 0.0f, -6.0f, -90.0f };
    p.gain.setBuffer (gains);
    gain.process (ones.data(), 3, p);
    EXPECT_NEAR (ones[0], 1.0f, 1e-6f);
    EXPECT_NEAR (ones[1], 0.501187f, 1e-6f);
    EXPECT_NEAR (ones[2], 3.16228e-5f, 1e-9f);
}

// A gain that holds still is worked out once for the block; every sample must still get the
// factor a varying gain gives it, through process() and through toFactors() alike.
TEST (Gain, AConstantBlockGetsTheFactorsOfAVaryingOne)
{
    for (float decibels : { 0.0f, -6.0f, -90.0f, 12.5f })
    {
        std::vector<float> constant (64, decibels), varying (64, decibels);
        varying.back() = decibels - 1.0f;
        std::vector<float> constantFactors (64), varyingFactors (64);
        Gain::toFactors (constant.data(), constantFactors.data(), 64);
        Gain::toFactors (varying.data(), varyingFactors.data(), 64);

        Gain gain;
        std::vector<float> signal (64, 0.7f);
        GainParameters p;
        p.gain.setBuffer (constant.data());
        gain.process (signal.data(), 64, p);

        for (std::size_t i = 0; i + 1 < 64; ++i)
        {
            ASSERT_TRUE (sameBits (constantFactors[i], varyingFactors[i])) << decibels;
            ASSERT_TRUE (sameBits (signal[i], 0.7f * varyingFactors[i])) << decibels;
        }
    }
}

TEST (PeakMeter, MeasuresTheLastWindowWhateverTheBlockSize)
{
    PeakMeter meter;
    std::vector<float> block (512, 0.0f);
    block[100] = 0.5f;
    meter.process (block.data(), 512, 0, {});
    EXPECT_NEAR (meter.getLevel (0), 20.0f * std::log10 (0.5f) + 100.0f, 1e-3f);

    std::vector<float> silence (1024, 0.0f);
    meter.process (silence.data(), 1024, 0, {});
    EXPECT_EQ (meter.getLevel (0), 0.0f);

    // A 4096-sample block: only its last 1024 samples count.
    std::vector<float> longBlock (4096, 0.0f);
    longBlock[0] = 1.0f;
    longBlock[3500] = 0.25f;
    meter.process (longBlock.data(), 4096, 1, {});
    EXPECT_NEAR (meter.getLevel (1), 20.0f * std::log10 (0.25f) + 100.0f, 1e-3f);

    // The same signal in blocks of 7 gives the same level.
    PeakMeter small;
    for (std::size_t p = 0; p < longBlock.size(); p += 7)
        small.process (longBlock.data() + p, (unsigned) std::min<std::size_t> (7, longBlock.size() - p), 0, {});
    EXPECT_EQ (small.getLevel (0), meter.getLevel (1));

    meter.offsetLevel = false;
    meter.process (silence.data(), 1024, 0, {});
    EXPECT_NEAR (meter.getLevel (0), -120.0f, 1e-4f);
    meter.process (silence.data(), 0, 0, {});
    EXPECT_NEAR (meter.getLevel (0), -120.0f, 1e-4f);
}

// After every call the level is the peak of exactly the last window of samples, for any window
// length (also one that is no whole number of the meter's chunks) and any call size.
TEST (PeakMeter, EveryCallMeasuresExactlyTheLastWindow)
{
    std::vector<float> signal (20000);
    for (std::size_t i = 0; i < signal.size(); ++i)
        signal[i] = std::sin (0.001f * (float) i) * std::sin (0.37f * (float) (i * i % 1013)) * (i % 3001 == 0 ? 4.0f : 1.0f);

    for (uint64_t window : { 1024u, 1000u, 63u, 4096u })
    {
        for (unsigned block : { 1u, 7u, 64u, 333u, 4096u })
        {
            PeakMeter meter;
            meter.windowLength = window;
            meter.offsetLevel = false;
            for (std::size_t p = 0; p < signal.size(); p += block)
            {
                const auto n = (unsigned) std::min<std::size_t> (block, signal.size() - p);
                meter.process (signal.data() + p, n, 1, {});

                const std::size_t end = p + n, begin = end > window ? end - window : 0;
                float peak = 0.0f;
                for (std::size_t i = begin; i < end; ++i)
                    peak = std::max (peak, std::fabs (signal[i]));
                ASSERT_EQ (meter.getLevel (1), 20.0f * std::log10 (std::max (peak, 1.0e-6f))) << "window " << window << ", block " << block << ", at " << p;
            }
        }
    }
}
