#include "MomentaryLoudness.h"

#include <gtest/gtest.h>

#include <cmath>

namespace
{
// A sine of `decibels` peak level lasting `seconds`, followed by silence up to `total` seconds.
std::vector<float> sine (double frequency, double decibels, double seconds, double total)
{
    std::vector<float> samples ((std::size_t) (total * MomentaryLoudness::sampleRate));
    const double amplitude = std::pow (10.0, decibels / 20.0);
    const auto length = (std::size_t) (seconds * MomentaryLoudness::sampleRate);
    for (std::size_t i = 0; i < length && i < samples.size(); ++i)
        samples[i] = (float) (amplitude * std::sin (2.0 * M_PI * frequency * (double) i / MomentaryLoudness::sampleRate));
    return samples;
}
} // namespace

// The meter's calibration: a 997 Hz sine on both channels reads its peak level in LUFS (a sine
// of -23 dBFS reads -23 LUFS); on one channel 3 dB less. A burst of half a window reads 3 dB
// below the steady tone, and low rumble counts far less than its level.
TEST (MomentaryLoudness, ReadsTheCalibrationSignalsOfTheStandard)
{
    struct Case
    {
        const char* what;
        double frequency, decibels, seconds, total;
        int channels;
        double expected, tolerance;
    };
    const Case cases[] = {
        { "steady 997 Hz, stereo", 997.0, -23.0, 2.0, 2.0, 2, -23.0, 0.05 },
        { "steady 997 Hz, louder", 997.0, -6.0, 1.0, 1.0, 2, -6.0, 0.05 },
        { "steady 997 Hz, one channel", 997.0, -23.0, 2.0, 2.0, 1, -26.01, 0.05 },
        { "200 ms burst in silence", 997.0, -20.0, 0.2, 1.0, 2, -23.01, 0.1 },
        { "20 Hz rumble", 20.0, -20.0, 2.0, 2.0, 2, -33.0, 1.0 },
    };
    for (const auto& c : cases)
        EXPECT_NEAR (MomentaryLoudness::maximum (sine (c.frequency, c.decibels, c.seconds, c.total), c.channels), c.expected, c.tolerance) << c.what;

    EXPECT_EQ (MomentaryLoudness::maximum (std::vector<float> (48000)), -200.0) << "silence";
    EXPECT_EQ (MomentaryLoudness::maximum (sine (997.0, 0.0, 0.3, 0.3)), -200.0) << "shorter than a window";
}
