#include "engine/dsp/DenormalGuard.h"
#include "engine/dsp/VectorFunctions.h"
#include "engine/dsp/VectorPrimitives.h"
#include "engine/parameters/NoteFrequency.h"
#include "engine/voice/FilterStage.h"

#include "../dsp/SameBits.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <vector>

namespace
{
constexpr double rate = 48000.0;

// The filter stage's steps with nothing skipped: the 100 Hz smoother always runs.
struct PlainFilterStage
{
    PlainFilterStage()
    {
        smoother.prepare (1, rate);
        smoother.blockSize = (int32_t) kMaxBlockSize;
        filter.prepare (1, rate);
        filter.stageCount = 2;
    }

    void process (float* audio, const float* cutoff, float resonance, std::size_t n)
    {
        std::vector<float> notes (cutoff, cutoff + n);
        BiquadFilterParameters smoothing;
        smoothing.frequency.setConstant (100.0f);
        smoothing.resonance.setConstant (-3.0f);
        smoothing.gain.setConstant (0.0f);
        smoother.process (notes.data(), (unsigned) n, 0, smoothing);
        vec::clamp (notes.data(), 22.0f, frequencyToNote ((float) (rate * 0.5 * 0.97)), notes.data(), n);
        BiquadFilterParameters p;
        if (notesToFrequencies (notes.data(), n))
            p.frequency.setConstant (notes[0]);
        else
            p.frequency.setBuffer (notes.data());
        p.resonance.setConstant (resonance);
        filter.process (audio, (unsigned) n, 0, p);
    }

    BiquadFilter smoother { 1 };
    StateVariableFilter filter { 2 };
};
} // namespace

// Skipping the smoother (at rest) or reading it from its cycle gives the samples of a stage
// that runs everything, over steady cutoffs, jumps, a ramp and resonance moves, in blocks of
// many sizes.
TEST (FilterStage, ASmootherAtRestOrGoingRoundACycleGivesTheSamplesOfOneThatKeepsRunning)
{
    DenormalGuard noDenormals;
    FilterStage stage;
    stage.prepare (1, rate);
    stage.setSectionCount (2);
    PlainFilterStage plain;

    // Steady cutoffs the smoother settles on or goes round a cycle at (most do one or the other).
    const float steady[] = { 93.17f, 101.4f, 57.3f, 114.03f, 44.44f, 66.6f };
    const auto cutoffAt = [&] (int block, float t) {
        if (block < 400)
            return frequencyToNote (6000.0f);
        if (block < 700)
            return 70.25f;
        if (block < 800)
            return 70.25f + (t - 700.0f) * 0.1f;
        if (block < 900)
            return 80.25f;
        return steady[(block - 900) / 120];
    };

    uint32_t seed = 1;
    bool rested = false, cycled = false;
    for (int block = 0; block < 900 + 6 * 120; ++block)
    {
        const std::size_t n = 1 + (std::size_t) (block * 37 % 200);
        const float resonance = block >= 1000 && block < 1030 ? 6.0f : 12.0f;
        std::vector<float> audio (n), cutoff (n);
        for (std::size_t i = 0; i < n; ++i)
        {
            seed = seed * 1664525u + 1013904223u;
            audio[i] = (float) (seed >> 8) / (float) (1u << 24) - 0.5f;
            cutoff[i] = cutoffAt (block, (float) block + (float) i / (float) n);
        }

        std::vector<float> expected = audio, written = cutoff;
        plain.process (expected.data(), cutoff.data(), resonance, n);
        const std::vector<float> resonances (n, resonance);
        stage.process (audio.data(), 0, n, 0, written.data(), resonances.data(), false);
        rested = rested || stage.isSmootherResting (0);
        cycled = cycled || stage.isSmootherCycling (0);

        for (std::size_t i = 0; i < n; ++i)
            ASSERT_TRUE (sameBits (audio[i], expected[i])) << "block " << block << " sample " << i;
    }
    EXPECT_TRUE (rested);
    EXPECT_TRUE (cycled);
}
