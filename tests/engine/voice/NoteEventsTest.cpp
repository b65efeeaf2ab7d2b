/*
 * Tests how BareVoice::renderNoteEvents turns queued note records into per-sample pitch, trigger,
 * gate and velocity buffers for a call of a given length. Records land at a sample offset within
 * the call. Offsets past the call stay queued for later calls, and a glide time read through a
 * pointer shapes the pitch between notes.
 */
#include "VoiceTestSupport.h"

#include <gtest/gtest.h>

namespace
{
struct NoteEvents : ::testing::Test
{
    void SetUp() override
    {
        // A pointer, so changing glideMs inside a test takes effect on the voice's next call.
        voice.glideTime = &glideMs;
        voice.addNote (record (60, 127, 0, 1)); // start at note 60 with no glide
        // Consumes the starting note, so each test begins at pitch 60 with no trigger pending.
        voice.renderNoteEvents (16);
    }

    BareVoice voice;
    float glideMs = 0.0f;
};
} // namespace

TEST_F (NoteEvents, NoEventsHoldEverythingAndFireNoTrigger)
{
    voice.renderNoteEvents (64);
    for (int i = 0; i < 64; ++i)
    {
        ASSERT_EQ (voice.output.pitch[i], 60.0f);
        ASSERT_EQ (voice.output.trigger[i], 0.0f);
        ASSERT_EQ (voice.output.gate.buffer[i], 1.0f);
        // Velocity 127 maps to 1.0.
        ASSERT_EQ (voice.output.velocity.buffer[i], 1.0f);
    }
}

TEST_F (NoteEvents, EachNoteStartsAtItsOwnSample)
{
    // The third argument of record is the sample offset and the fourth the sequence; a trigger is
    // expected at samples 10 and 20.
    voice.addNote (record (64, 100, 10, 2));
    voice.addNote (record (67, 100, 20, 3));
    voice.addNote (record (67, 100, 30, 3)); // the same note-on again: no new trigger
    voice.renderNoteEvents (64);

    for (int i = 0; i < 64; ++i)
    {
        const float expectedPitch = i < 10 ? 60.0f : (i < 20 ? 64.0f : 67.0f);
        ASSERT_EQ (voice.output.pitch[i], expectedPitch) << i;
        ASSERT_EQ (voice.output.trigger[i], (i == 10 || i == 20) ? 1.0f : 0.0f) << i;
        ASSERT_FLOAT_EQ (voice.output.velocity.buffer[i], i < 10 ? 1.0f : 100.0f / 127.0f) << i;
    }
    // lastSequence follows the last record handed over, here the repeated note's 3.
    EXPECT_EQ (voice.lastSequence, 3u);
}

TEST_F (NoteEvents, NoteOffDropsTheGateKeepsTheVelocityAndMovesThePitchTarget)
{
    // Velocity 0 is a note-off. The gate drops and the pitch moves to 62, but the velocity buffer
    // keeps 1.0.
    voice.addNote (record (62, 0, 5));
    voice.renderNoteEvents (32);
    for (int i = 0; i < 32; ++i)
    {
        ASSERT_EQ (voice.output.gate.buffer[i], i < 5 ? 1.0f : 0.0f);
        ASSERT_EQ (voice.output.velocity.buffer[i], 1.0f);
        ASSERT_EQ (voice.output.pitch[i], i < 5 ? 60.0f : 62.0f);
    }
}

TEST_F (NoteEvents, EventsBeyondTheCallWaitForTheNextOne)
{
    voice.addNote (record (64, 100, 32 + 5, 2));
    voice.addNote (record (64, 0, 32 + 9, 2));
    voice.renderNoteEvents (32);
    EXPECT_EQ (voice.output.gate.buffer[31], 1.0f);
    EXPECT_EQ (voice.output.pitch[31], 60.0f);
    // Offsets past the call stay queued, reduced by the call length: 37 becomes 5 and 41 becomes
    // 9.
    ASSERT_EQ (voice.events.size(), 2u);
    EXPECT_EQ (voice.events[0].sampleOffset, 5);
    EXPECT_EQ (voice.events[1].sampleOffset, 9);

    voice.renderNoteEvents (32);
    EXPECT_EQ (voice.output.trigger[5], 1.0f);
    EXPECT_EQ (voice.output.pitch[5], 64.0f);
    EXPECT_EQ (voice.output.gate.buffer[8], 1.0f);
    EXPECT_EQ (voice.output.gate.buffer[9], 0.0f);
    EXPECT_TRUE (voice.events.empty());

    // An offset equal to the call length, 16, lands on sample 0 of the next call.
    voice.addNote (record (65, 100, 16, 4)); // exactly one call ahead: sample 0 of the next
    voice.renderNoteEvents (16);
    voice.renderNoteEvents (16);
    EXPECT_EQ (voice.output.trigger[0], 1.0f);
}

TEST_F (NoteEvents, GlideIsLinearInNotesOverTheGlideTime)
{
    // 12 semitones over 4800 samples gives 66 at sample 2400 and exactly 72 at 4800. The three
    // calls of 2048 samples (6144 in all) cover the whole glide and its end.
    glideMs = 100.0f; // 4800 samples at 48 kHz
    voice.addNote (record (72, 100, 0, 2));
    std::vector<float> pitch;
    for (int call = 0; call < 3; ++call)
    {
        voice.renderNoteEvents (2048);
        pitch.insert (pitch.end(), voice.output.pitch.get(), voice.output.pitch.get() + 2048);
    }
    EXPECT_FLOAT_EQ (pitch[0], 60.0f);
    EXPECT_NEAR (pitch[2400], 66.0f, 1e-3f);
    EXPECT_LT (pitch[4799], 72.0f);
    EXPECT_EQ (pitch[4800], 72.0f);
    EXPECT_EQ (pitch.back(), 72.0f);
}

TEST_F (NoteEvents, GlideTurnedToZeroEndsAGlideTowardsTheSameNote)
{
    glideMs = 4000.0f;
    voice.addNote (record (100, 100, 0, 2));
    voice.renderNoteEvents (1024);
    // At 4000 ms the glide moves under 2 semitones in 1024 samples.
    ASSERT_LT (voice.output.pitch[1023], 62.0f); // far from its note

    // Glide turned off and the same note played again: the pitch is the note's from the start
    // of the call, not the old slow ramp towards it.
    glideMs = 0.0f;
    voice.addNote (record (100, 100, 16, 3));
    voice.renderNoteEvents (64);
    for (int i = 0; i < 64; ++i)
        ASSERT_EQ (voice.output.pitch[i], 100.0f) << i;
}

TEST (NoteEventsStart, TheFirstNoteStartsAtItsPitchEvenWithGlide)
{
    BareVoice voice;
    float glideMs = 500.0f;
    voice.glideTime = &glideMs;
    voice.addNote (record (0, 0)); // the kernel's first hand-over: nothing held
    voice.renderNoteEvents (64);
    // Despite the 500 ms glide, the first held note jumps straight to 69 at its offset of 8.
    voice.addNote (record (69, 100, 8, 1));
    voice.renderNoteEvents (64);
    EXPECT_EQ (voice.output.pitch[8], 69.0f);
    EXPECT_EQ (voice.output.pitch[63], 69.0f);
}
