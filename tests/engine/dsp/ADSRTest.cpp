#include "engine/dsp/ADSR.h"

#include "ChunkedRender.h"
#include "SameBits.h"

#include <gtest/gtest.h>

#include <vector>

using VorkalDSP::ADSR;

namespace
{
// An envelope at 48 kHz with the level as output (unsquared) unless a test squares it.
struct EnvelopeFixture : ::testing::Test
{
    EnvelopeFixture()
    {
        envelope.prepare (1, 48000.0);
        envelope.squareOutput = false;
        setTimes (10.0f, 100.0f, 1.0f, 500.0f);
    }

    void setTimes (float attack, float decay, float sustain, float release)
    {
        parameters.attack.setConstant (attack);
        parameters.decay.setConstant (decay);
        parameters.sustain.setConstant (sustain);
        parameters.release.setConstant (release);
    }

    // Renders n samples with a constant gate and peak and an optional trigger on the first.
    std::vector<float> run (unsigned n, float gate, float peak = 1.0f, bool trigger = false)
    {
        std::vector<float> out (n), gates (n, gate), peaks (n, peak), triggers (n, 0.0f);
        triggers[0] = trigger ? 1.0f : 0.0f;
        for (unsigned offset = 0; offset < n; offset += 4096)
        {
            const unsigned m = std::min (4096u, n - offset);
            envelope.process (out.data() + offset, m, gates.data() + offset, peaks.data() + offset, triggers.data() + offset, parameters);
        }
        return out;
    }

    ADSR envelope;
    ADSRParameters parameters;
};
} // namespace

TEST_F (EnvelopeFixture, AttackRisesToThePeakInTheAttackTime)
{
    envelope.squareOutput = true;
    const auto out = run (600, 1.0f);
    EXPECT_EQ (out[0], 0.0f);
    EXPECT_NEAR (out[240], 0.25f, 1e-4f); // half way, squared
    EXPECT_LT (out[479], 1.0f);
    EXPECT_EQ (out[480], 1.0f);
}

TEST_F (EnvelopeFixture, ReleaseIsAStraightLineOverTheReleaseTime)
{
    setTimes (0.0f, 1.0f, 0.85f, 500.0f);
    run (4800, 1.0f);
    EXPECT_NEAR (envelope.level, 0.85f, 1e-5f);

    const auto out = run (30000, 0.0f);
    EXPECT_NEAR (out[0], 0.85f, 1e-5f);
    EXPECT_NEAR (out[12000], 0.425f, 1e-3f);
    EXPECT_NEAR (out[23990], 0.85f * 10.0f / 24000.0f, 1e-3f);
    for (unsigned i = 24010; i < out.size(); ++i)
        ASSERT_EQ (out[i], 0.0f) << i;
    EXPECT_EQ (envelope.state, ADSR::releaseState);
}

TEST_F (EnvelopeFixture, NewNoteRestartsFromTheCurrentLevelOrFadesFirst)
{
    envelope.level = 0.3f;
    auto out = run (10, 1.0f);
    EXPECT_FLOAT_EQ (out[0], 0.3f);
    EXPECT_FLOAT_EQ (out[1], 0.3f + 1.0f / 480.0f);

    // Without restartFromCurrentLevel the level first falls by 1/128 of the peak per sample.
    envelope.reset();
    envelope.restartFromCurrentLevel = false;
    envelope.level = 0.5f;
    out = run (70, 1.0f);
    EXPECT_FLOAT_EQ (out[1], 0.5f - 1.0f / 128.0f);
    EXPECT_EQ (out[64], 0.0f);
    EXPECT_GT (out[66], 0.0f);
    EXPECT_EQ (envelope.state, ADSR::attackState);
}

TEST_F (EnvelopeFixture, SettlesAtSustainTimesPeak)
{
    setTimes (1.0f, 10.0f, 0.85f, 500.0f);
    run (48000, 1.0f, 0.5f);
    EXPECT_NEAR (envelope.level, 0.425f, 1e-5f);
}

TEST_F (EnvelopeFixture, AttackTimeIsTakenWhileIdleUnlessItFollowsTheBuffer)
{
    run (100, 1.0f); // 100 samples into a 480-sample attack
    parameters.attack.setConstant (1000.0f);
    auto out = run (1, 1.0f);
    EXPECT_NEAR (out[0], 100.0f / 480.0f, 1e-5f);
    EXPECT_NEAR (envelope.level, 101.0f / 480.0f, 1e-5f);

    envelope.followAttackBuffer = true;
    const float attack = 1000.0f;
    parameters.attack.setBuffer (&attack);
    run (1, 1.0f);
    EXPECT_NEAR (envelope.level, 101.0f / 480.0f + 1.0f / 48000.0f, 1e-5f);
}

TEST_F (EnvelopeFixture, ForcedFadeReachesZeroIn128SamplesAndIgnoresNoteOff)
{
    run (4800, 1.0f);
    ASSERT_EQ (envelope.level, 1.0f);
    envelope.forceFade();

    std::vector<float> out (200), gate (200, 1.0f), peak (200, 1.0f), triggers (200, 0.0f);
    std::fill (gate.begin() + 10, gate.end(), 0.0f);
    envelope.process (out.data(), 200, gate.data(), peak.data(), triggers.data(), parameters);
    EXPECT_GT (out[127], 0.0f);
    EXPECT_EQ (out[128], 0.0f);
    EXPECT_EQ (envelope.state, ADSR::forcedFadeState);
    EXPECT_EQ (out.back(), 0.0f);
}

// A note struck again while the level is above its new peak - a softer retriggered note, or a
// softer note pressed during the release - has nothing to attack: it decays to its own sustain
// level instead of holding its level in the attack for as long as the key is down.
TEST_F (EnvelopeFixture, RetriggerAboveTheNewPeakDecaysToSustain)
{
    setTimes (1.0f, 10.0f, 0.5f, 500.0f);
    envelope.retriggerOnTrigger = true;

    run (4800, 1.0f, 1.0f);
    ASSERT_NEAR (envelope.level, 0.5f, 1e-4f);
    run (4800, 1.0f, 0.4f, true); // softer retrigger, gate held
    EXPECT_NE (envelope.state, ADSR::attackState);
    EXPECT_NEAR (envelope.level, 0.2f, 1e-4f);

    envelope.reset();
    run (4800, 1.0f, 1.0f);
    run (100, 0.0f); // into the release, level about 0.5
    ASSERT_GT (envelope.level, 0.45f);
    run (4800, 1.0f, 0.3f); // softer note pressed during the release
    EXPECT_EQ (envelope.state, ADSR::decayState);
    EXPECT_NEAR (envelope.level, 0.15f, 1e-4f);
}

TEST_F (EnvelopeFixture, ChunkedRenderingMatchesOneCall)
{
    constexpr unsigned total = 4096;
    std::vector<float> gate (total, 0.0f), peak (total), triggers (total, 0.0f), decay (total);
    for (unsigned i = 0; i < total; ++i)
    {
        gate[i] = (i % 1500) < 1000 ? 1.0f : 0.0f;
        peak[i] = i < 2000 ? 1.0f : 0.6f;
        decay[i] = 5.0f + i * 0.01f;
    }
    triggers[700] = triggers[2600] = 1.0f;
    gate[3100] = 0.0f;

    auto render = [&] (unsigned chunk) {
        ADSR e;
        e.prepare (1, 48000.0);
        e.retriggerOnTrigger = true;
        ADSRParameters p;
        p.attack.setConstant (3.0f);
        p.sustain.setConstant (0.7f);
        p.release.setConstant (8.0f);
        std::vector<float> out (total);
        renderInChunks (total, chunk, [&] (unsigned o, unsigned n) {
            p.decay.setBuffer (decay.data() + o);
            e.process (out.data() + o, n, gate.data() + o, peak.data() + o, triggers.data() + o, p);
        });
        return out;
    };

    const auto reference = render (total);
    for (unsigned chunk : chunkSizes)
        expectSameSignal (reference, render (chunk), 0.0f, chunk);
}

// A long call fills a settled sustain, and the rest after a release, instead of stepping them;
// calls of one sample never can. Both must give the same bits, also when the peak changes during
// the sustain, a trigger restarts the note and a new note follows the rest.
TEST (ADSR, SettledStretchesAreTheSampleBySampleOnes)
{
    constexpr unsigned total = 65536;
    std::vector<float> gate (total, 0.0f), peak (total, 0.9f), triggers (total, 0.0f);
    for (unsigned i = 0; i < total; ++i)
    {
        gate[i] = i < 40000 || i >= 60000 ? 1.0f : 0.0f;
        peak[i] = i < 30000 ? 0.9f : 0.7f;
    }
    triggers[0] = triggers[35000] = triggers[60000] = 1.0f;

    for (bool square : { false, true })
    {
        auto render = [&] (unsigned chunk) {
            ADSR e;
            e.prepare (1, 48000.0);
            e.squareOutput = square;
            e.retriggerOnTrigger = true;
            ADSRParameters p;
            p.attack.setConstant (2.0f);
            p.decay.setConstant (50.0f);
            p.sustain.setConstant (0.6f);
            p.release.setConstant (20.0f);
            std::vector<float> out (total);
            renderInChunks (total, chunk, [&] (unsigned o, unsigned n) {
                e.process (out.data() + o, n, gate.data() + o, peak.data() + o, triggers.data() + o, p);
            });
            return out;
        };

        const auto stepped = render (1);
        const auto filled = render (4096);
        EXPECT_NEAR (stepped[29000], square ? 0.54f * 0.54f : 0.54f, 1e-4f); // settled at sustain x peak
        for (unsigned i = 0; i < total; ++i)
            ASSERT_TRUE (sameBits (filled[i], stepped[i])) << "sample " << i;
    }
}
