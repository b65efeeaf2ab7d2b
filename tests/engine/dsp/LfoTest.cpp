#include "engine/dsp/Lfo.h"
#include "engine/dsp/RandomGenerator.h"

#include "ChunkedRender.h"
#include "SameBits.h"

#include <gtest/gtest.h>

#include <cmath>
#include <limits>
#include <vector>

namespace
{
struct LfoFixture : ::testing::Test
{
    void prepare (double sampleRate)
    {
        lfo.prepare (1, sampleRate);
    }

    std::vector<float> render (unsigned n, const float* triggers = nullptr)
    {
        std::vector<float> out (n), rates (4096, freeRate);
        for (unsigned offset = 0; offset < n; offset += 4096)
        {
            const unsigned m = std::min (4096u, n - offset);
            LfoParameters p;
            p.freeRate = rates.data();
            lfo.render (out.data() + offset, m, 0, p, triggers != nullptr ? triggers + offset : nullptr);
        }
        return out;
    }

    Lfo lfo;
    float freeRate = 1.0f;
};

constexpr float notANumber = std::numeric_limits<float>::quiet_NaN();
constexpr float infinity = std::numeric_limits<float>::infinity();
} // namespace

TEST_F (LfoFixture, FreeRampRisesOverOnePeriodAcrossCalls)
{
    prepare (44100.0);
    lfo.waveform = Lfo::rampUp;
    const auto out = render (44100);
    EXPECT_FLOAT_EQ (out[0], -1.0f);
    for (unsigned i = 1; i < out.size(); ++i)
        ASSERT_NEAR (out[i] - out[i - 1], 2.0f / 44100.0f, 1e-5f) << i;
    EXPECT_NEAR (out.back(), 1.0f - 2.0f / 44100.0f, 1e-5f);
}

TEST_F (LfoFixture, NoteTriggerRestartsTheCycle)
{
    prepare (48000.0);
    lfo.syncMode = Lfo::noteRestart;
    freeRate = 40.0f; // 1200 samples per cycle
    std::vector<float> triggers (300, 0.0f);
    triggers[100] = 1.0f;

    for (int shape : { Lfo::sine, Lfo::rampUp })
    {
        lfo.waveform = shape;
        lfo.reset();
        const auto out = render (300, triggers.data());
        EXPECT_GT (out[99], -0.9f) << "shape " << shape;
        EXPECT_FLOAT_EQ (out[100], -1.0f);
        EXPECT_NEAR (out[200], out[99], 0.01f);
    }
}

TEST_F (LfoFixture, LockedToThePlayingHostFollowsTheSongPosition)
{
    prepare (48000.0);
    lfo.syncMode = Lfo::tempoSync;
    lfo.rate = 0.25f; // a quarter note
    lfo.setTransport (120.0, 4.0, true, 2.0, 0.0);
    const auto out = render (6001);
    EXPECT_NEAR (out[0], 0.0f, 1e-6f);
    EXPECT_NEAR (out[6000], 1.0f, 1e-6f); // 2.25 quarter notes

    // The segment's offset in the host block moves the position by its duration at the host
    // tempo, and nothing else (no time-signature term).
    lfo.setTransport (120.0, 7.0, true, 8.0, 24000.0);
    EXPECT_DOUBLE_EQ (lfo.songPosition, 9.0);

    // Before the song start (a count-in) the shapes stay within range.
    lfo.waveform = Lfo::rampUp;
    lfo.setTransport (120.0, 4.0, true, -0.6, 0.0);
    for (float v : render (2000))
        ASSERT_TRUE (v >= -1.0f && v <= 1.0f) << v;
}

// A sync offset that moves within a call shifts each sample exactly as a steady offset of its
// value does, a zero of either sign alike.
TEST (Lfo, LockedSyncOffsetThatMovesShiftsEachSampleAsASteadyOne)
{
    constexpr unsigned n = 512;
    const auto render = [] (int shape, const std::vector<float>& offsets) {
        Lfo lfo;
        lfo.prepare (1, 48000.0);
        lfo.syncMode = Lfo::tempoSync;
        lfo.waveform = shape;
        lfo.rate = 0.25f;
        lfo.setTransport (120.0, 4.0, true, 1.3, 0.0);
        LfoParameters p;
        p.syncOffset = offsets.data();
        std::vector<float> out (n);
        lfo.render (out.data(), n, 0, p, nullptr);
        return out;
    };

    std::vector<float> moving (n, 0.0f);
    std::fill (moving.begin() + n / 2, moving.end(), 25.0f);
    for (int shape : { (int) Lfo::sine, (int) Lfo::rampUp })
    {
        const auto out = render (shape, moving);
        const auto negativeZero = render (shape, std::vector<float> (n, -0.0f));
        const auto quarter = render (shape, std::vector<float> (n, 25.0f));
        for (unsigned i = 0; i < n; ++i)
            ASSERT_TRUE (sameBits (out[i], i < n / 2 ? negativeZero[i] : quarter[i])) << "shape " << shape << ", sample " << i;
    }
}

// While the host loops, the locked LFO goes back to the loop's start where the host does: a block
// that runs on through the jump plays what a block cut there plays, and so does a block the host
// reports at the loop's end.
TEST (Lfo, LockedFollowsTheHostsLoopInsideABlock)
{
    constexpr double quartersPerSample = 120.0 / 60.0 / 48000.0;
    const HostLoop loop { 0.0, 3.5 };
    const auto render = [&] (std::initializer_list<std::pair<double, unsigned>> blocks) {
        Lfo lfo;
        lfo.prepare (1, 48000.0);
        lfo.syncMode = Lfo::tempoSync;
        lfo.waveform = Lfo::rampUp;
        lfo.rate = 0.25f; // a quarter note
        std::vector<float> out;
        for (const auto& [position, length] : blocks)
        {
            std::vector<float> block (length);
            lfo.setTransport (120.0, 7.0, true, position, 0.0, loop);
            lfo.render (block.data(), length, 0, {}, nullptr);
            out.insert (out.end(), block.begin(), block.end());
        }
        return out;
    };

    const double beforeTheEnd = 3.5 - 1000 * quartersPerSample;
    expectSameSignal (render ({ { beforeTheEnd, 1000 }, { 0.0, 3096 } }), render ({ { beforeTheEnd, 4096 } }), 1e-5f, 4096);
    expectSameSignal (render ({ { 0.0, 4096 } }), render ({ { 3.5, 4096 } }), 1e-5f, 4096);
}

// The random shape draws a new level every half period and changes on the very sample it
// draws, so its timing follows the rate and not the host's block size.
TEST_F (LfoFixture, RandomShapeChangesEveryHalfPeriodOnTheSample)
{
    prepare (48000.0);
    lfo.waveform = Lfo::random;
    RandomGenerator::seed (7);
    const auto out = render (100000);

    std::vector<unsigned> changes;
    for (unsigned i = 1; i < out.size(); ++i)
        if (out[i] != out[i - 1])
            changes.push_back (i);
    ASSERT_EQ (changes.size(), 4u);
    for (unsigned k = 0; k < 4; ++k)
        EXPECT_NEAR ((double) changes[k], 24000.0 * (k + 1), 1.0);
    for (float v : out)
        ASSERT_TRUE (v >= -1.0f && v <= 1.0f);
}

// A host tempo of 0, below 0 or not finite must neither divide by zero nor reach an integer
// conversion: the LFO keeps the last valid tempo, 120 until one arrives.
TEST_F (LfoFixture, InvalidHostTempoKeepsTheLastValidOne)
{
    prepare (48000.0);
    lfo.syncMode = Lfo::tempoSync;
    lfo.waveform = Lfo::random;

    for (double bad : { 0.0, -60.0, (double) notANumber, (double) infinity, 1.0e300 })
    {
        lfo.setTransport (bad, notANumber, false, 0.0, 0.0);
        EXPECT_EQ (lfo.getTempo(), 120.0f);
        EXPECT_EQ (lfo.timeSignatureNumerator, 4);
    }
    lfo.setTempo (90.0);
    lfo.setTempo (0.0);
    EXPECT_EQ (lfo.getTempo(), 90.0f);

    // A position the host cannot give counts as a stopped host for the segment.
    lfo.setTransport (notANumber, 4.0, true, notANumber, 0.0);
    EXPECT_FALSE (lfo.playing);
    for (int shape = Lfo::sine; shape <= Lfo::random; ++shape)
    {
        lfo.waveform = shape;
        for (float v : render (4096))
            ASSERT_TRUE (std::isfinite (v)) << "shape " << shape;
    }
}

// Every shape in every sync mode, smoothed and scaled as the voice uses it, with note
// triggers, a moving amount and a free rate that moves (a modulated rate): cutting the passage
// into calls changes nothing.
TEST (Lfo, ChunkedRenderingMatchesOneCall)
{
    constexpr unsigned total = 4096;
    constexpr double sampleRate = 48000.0;
    std::vector<float> freeRate (total), syncOffset (total, 25.0f), amount (total), triggers (total, 0.0f);
    for (unsigned i = 0; i < total; ++i)
    {
        amount[i] = 100.0f - 50.0f * i / total;
        freeRate[i] = 37.0f - 30.0f * i / total;
    }
    triggers[500] = triggers[3001] = 1.0f;

    struct Mode
    {
        int syncMode;
        bool playing;
    };
    for (const Mode mode : { Mode { Lfo::freeRunning, false }, Mode { Lfo::tempoSync, false }, Mode { Lfo::tempoSync, true }, Mode { Lfo::noteRestart, false } })
    {
        for (int shape = Lfo::sine; shape <= Lfo::random; ++shape)
        {
            auto render = [&] (unsigned chunk) {
                RandomGenerator::seed (99);
                Lfo lfo;
                lfo.prepare (1, sampleRate);
                lfo.smoothOutput = true;
                lfo.squareAmount = false;
                lfo.syncMode = mode.syncMode;
                lfo.waveform = shape;
                lfo.rate = 1.0f / 32.0f;
                std::vector<float> out (total);
                renderInChunks (total, chunk, [&] (unsigned o, unsigned n) {
                    lfo.setTransport (140.0, 4.0, mode.playing, 3.5, o);
                    LfoParameters p;
                    p.freeRate = freeRate.data() + o;
                    p.syncOffset = syncOffset.data() + o;
                    p.amount = amount.data() + o;
                    lfo.render (out.data() + o, n, 0, p, triggers.data() + o);
                });
                return out;
            };

            SCOPED_TRACE (::testing::Message() << "sync mode " << mode.syncMode << (mode.playing ? " playing" : "") << ", shape " << shape);
            const auto reference = render (total);
            for (unsigned chunk : chunkSizes)
                expectSameSignal (reference, render (chunk), 1e-5f, chunk);
        }
    }
}
