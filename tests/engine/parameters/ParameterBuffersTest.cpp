/*
 * Tests the per-voice parameter buffers, a step buffer that holds values set at sample offsets,
 * velocity sensitivity scaling and per-channel expression smoothers. The buffer list gives each
 * voice its own copy of a shared block. Readers see that copy only once the voice has asked to
 * write it, and a new block resets this.
 */
#include "engine/parameters/ParameterBufferList.h"
#include "engine/voice/ExpressionSmootherBank.h"
#include "engine/voice/StepBuffer.h"
#include "engine/voice/VelocitySensitivity.h"

#include "AllocationCounter.h"

#include <gtest/gtest.h>

TEST (ParameterBufferList, VoiceCopiesRefreshOncePerBlockAndNeverTouchTheSharedBuffer)
{
    ParameterBufferList list;
    list.ensure (5);
    list.addVoiceCopies (3, 1);
    SampleBuffer shared;
    shared[0] = 1.0f;
    list.blockLength = 4;
    list.blockRendered (3, shared, true);

    EXPECT_EQ (list.readBuffer (0, 3), shared.get()); // nothing written yet: readers see the shared values
    // Asking for a writable buffer gives a voice-owned copy filled from the shared block.
    float* copy = list.getBuffer (0, 3);
    ASSERT_NE (copy, nullptr);
    EXPECT_NE (copy, shared.get());
    EXPECT_EQ (copy[0], 1.0f);
    copy[0] = 7.0f; // the voice modulates its copy
    EXPECT_EQ (list.getBuffer (0, 3)[0], 7.0f);
    EXPECT_EQ (list.readBuffer (0, 3), copy); // written: readers see the voice's values
    EXPECT_EQ (shared[0], 1.0f);
    EXPECT_EQ (list.getBuffer (3, 3), copy); // a voice beyond the count uses voice 0's copy

    // After the next block, readers see the shared values again and the copy is refilled from
    // them.
    list.blockRendered (3, shared, false); // a new block
    EXPECT_EQ (list.readBuffer (0, 3), shared.get());
    EXPECT_EQ (list.getBuffer (0, 3)[0], 1.0f);

    EXPECT_EQ (list.getBuffer (0, 4), nullptr); // no buffer was ever set
    AllocationCounter counter;
    EXPECT_EQ (list.getBuffer (0, 99), nullptr); // unknown index: no growth on the audio thread
    EXPECT_EQ (counter.count(), 0u);
}

TEST (StepBuffer, HoldsValuesBetweenEventsAndAcrossBlocks)
{
    StepBuffer step;
    step.addEvent (1.0f, 10);
    step.addEvent (0.0f, 20);
    const float* b = step.render (32);
    // Each event's value holds from its offset until the next event, and the last value carries
    // into the next render.
    for (int i = 0; i < 32; ++i)
        EXPECT_EQ (b[i], (i >= 10 && i < 20) ? 1.0f : 0.0f) << i;
    EXPECT_EQ (step.render (8)[7], 0.0f);

    step.addEvent (0.5f, 0);
    step.addEvent (0.75f, 0); // same offset: the later value wins
    EXPECT_EQ (step.render (4)[0], 0.75f);
}

TEST (VelocitySensitivity, ScalesBetweenOneAndTheSource)
{
    VelocitySensitivity v;
    const float source[] = { 0.0f, 1.0f, 0.5f };
    v.amount = 50.0f;
    // Every expectation fits 1 − amount/100 × (1 − source): 50 % on 0 gives 0.5, 0 % gives 1, and
    // 100 % on 0.5 gives 0.5.
    const float* out = v.apply (source, 3);
    EXPECT_NEAR (out[0], 0.5f, 1e-6f);
    EXPECT_NEAR (out[1], 1.0f, 1e-6f);
    v.amount = 0.0f;
    EXPECT_NEAR (v.apply (source, 3)[0], 1.0f, 1e-6f);
    v.amount = 100.0f;
    EXPECT_NEAR (v.apply (source, 3)[2], 0.5f, 1e-6f);
}

TEST (ExpressionSmootherBank, RampsEachSlotOverItsOwnTime)
{
    ExpressionSmootherBank bank;
    float values[16] = {};
    values[2] = 1.0f;
    bank.setPressures (values, 0.0f, 0);
    bank.renderPressure (2, 1, 0);
    // One rendered sample leaves each ramp one short of its own length: 3528 for pressure, 551 for
    // pitch bend and 1080 for slide.
    EXPECT_EQ (bank.smoother (2, ExpressionSmootherBank::pressureSlot).remaining, 3528u - 1u);

    bank.setPitchBends (values, 0.0f, 1);
    bank.renderPitchBend (2, 1, 1);
    EXPECT_EQ (bank.smoother (2, ExpressionSmootherBank::pitchBendSlot).remaining, 551u - 1u);

    bank.setSlides (values, 0.0f, 2);
    bank.renderSlide (2, 1, 2);
    EXPECT_EQ (bank.smoother (2, ExpressionSmootherBank::slideSlot).remaining, 1080u - 1u);

    // Another channel is untouched.
    EXPECT_EQ (bank.renderPressure (3, 4, 3)[3], 0.0f);
}
