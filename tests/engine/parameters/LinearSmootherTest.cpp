#include "engine/parameters/LinearSmoother.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <vector>

namespace
{
const float* render (LinearSmoother& s, uint64_t n)
{
    bool usesBuffer = false;
    return s.render (n, usesBuffer);
}
} // namespace

TEST (LinearSmoother, RampsLinearlyAndHoldsTheEndInsideTheBlock)
{
    LinearSmoother s;
    s.setTarget (1.0f, 100, false);

    const float* b = render (s, 50);
    for (int i = 0; i < 50; ++i)
        EXPECT_NEAR (b[i], 0.01f * (float) i, 1e-5f);
    EXPECT_EQ (s.remaining, 50u);

    b = render (s, 64);
    for (int i = 0; i < 50; ++i)
        EXPECT_NEAR (b[i], 0.5f + 0.01f * (float) i, 1e-5f);
    for (int i = 50; i < 64; ++i)
        EXPECT_EQ (b[i], 1.0f);
    EXPECT_EQ (s.remaining, 0u);
}

TEST (LinearSmoother, ANewTargetMidRampStartsFromTheCurrentValue)
{
    LinearSmoother s;
    s.setTarget (1.0f, 100, false);
    render (s, 50);
    s.setTarget (0.0f, 100, false);
    const float* b = render (s, 10);
    EXPECT_NEAR (b[0], 0.5f, 1e-5f);
    EXPECT_NEAR (b[1] - b[0], -0.005f, 1e-6f);
}

TEST (LinearSmoother, ZeroRampJumpsAndIntegerTargetsRound)
{
    LinearSmoother s;
    s.setTarget (3.0f, 0, false);
    EXPECT_EQ (render (s, 8)[7], 3.0f);

    s.setTarget (2.4f, 10, true);
    EXPECT_EQ (s.end, 2.0f);
    EXPECT_EQ (s.getTarget(), 2.4f);
}

TEST (LinearSmoother, HoldingRefillsOnlyWhenTheLengthChanges)
{
    LinearSmoother s (0.25f);
    bool used = false;
    s.render (32, used);
    EXPECT_TRUE (used);
    used = false;
    s.render (32, used);
    EXPECT_FALSE (used);
    s.render (16, used);
    EXPECT_TRUE (used);

    // holdsFilled() foretells exactly the renders that leave everything as it is, which the
    // kernel passes over: holding, ramping, after a jump, and for a length beyond the buffer.
    const auto foretells = [&s] (uint64_t n) {
        const bool holds = s.holdsFilled (n);
        bool written = false;
        const float before = s.currentValue();
        s.render (n, written);
        return holds == ! written && (! holds || s.currentValue() == before);
    };
    EXPECT_TRUE (foretells (16));
    EXPECT_TRUE (foretells (16));
    s.setTarget (1.0f, 40, false);
    for (uint64_t n : { 16u, 16u, 16u, 16u })
        EXPECT_TRUE (foretells (n)) << n;
    s.setTarget (0.5f, 0, false);
    EXPECT_TRUE (foretells (16));
    EXPECT_TRUE (foretells (LinearSmoother::capacity));
    EXPECT_TRUE (foretells (LinearSmoother::capacity + 1));
    EXPECT_TRUE (s.holdsFilled (LinearSmoother::capacity));
}

TEST (LinearSmoother, ControllerTargetsAreAdoptedOnlyWithANewVersion)
{
    LinearSmoother s;
    s.target.store (1.0f); // a write without a version bump
    s.adoptPendingTarget (0);
    EXPECT_EQ (render (s, 4)[3], 0.0f);

    s.writeControllerValue (0.5f);
    EXPECT_EQ (s.getVersion(), 1u);
    s.writeControllerValue (0.5f); // unchanged: no new version
    EXPECT_EQ (s.getVersion(), 1u);
    s.adoptPendingTarget (10);
    EXPECT_EQ (s.remaining, 10u);
    EXPECT_NEAR (render (s, 10)[9], 0.45f, 1e-5f);
}

// Scheduled values start their ramps on their own samples, however the renders are cut: a value
// for a sample already scheduled replaces it, one equal to the last changes nothing, and of
// several due before a render, the last one written starts from its first sample.
TEST (LinearSmoother, ScheduledValuesRampFromTheirOwnSampleWhereverTheRendersBegin)
{
    const auto play = [] (uint64_t cut) {
        LinearSmoother s;
        s.rampsPerSample = true;
        s.reserveSchedule();
        s.scheduleTarget (0.5f, 10);
        s.scheduleTarget (1.0f, 10);
        s.scheduleTarget (1.0f, 30);
        s.scheduleTarget (-1.0f, 70);
        std::vector<float> out;
        for (uint64_t at = 0; at < 200; at += cut)
        {
            const float* b = s.renderFrom (at, std::min<uint64_t> (cut, 200 - at), 40);
            out.insert (out.end(), b, b + std::min<uint64_t> (cut, 200 - at));
        }
        return out;
    };

    const auto whole = play (200);
    EXPECT_EQ (whole[10], 0.0f);
    EXPECT_NEAR (whole[30], 0.5f, 1e-6f); // half way from 0 to 1 over 40 samples
    EXPECT_NEAR (whole[70], 1.0f - 0.0f, 1e-6f);
    EXPECT_NEAR (whole[90], 0.0f, 1e-6f);
    EXPECT_EQ (whole[199], -1.0f);
    for (uint64_t cut : { 1u, 7u, 64u })
        EXPECT_EQ (play (cut), whole) << "renders of " << cut;

    LinearSmoother late;
    late.reserveSchedule();
    late.scheduleTarget (0.25f, 3);
    late.scheduleTarget (0.75f, 5);
    EXPECT_EQ (late.renderFrom (20, 1, 0)[0], 0.75f);
}

TEST (LinearSmoother, DefaultRampLengths)
{
    EXPECT_EQ (rampSamplesForSampleRate (44100.0), 881u);
    EXPECT_EQ (rampSamplesForSampleRate (48000.0), 959u);
}
