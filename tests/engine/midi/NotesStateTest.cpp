/*
 * Exercises NotesState, which keeps a bounded list of note records and the set of held keys
 * derived from them, and NotesStateArpeggiatorOut built on it. Each noteOn returns a sequence
 * number from a counter shared by every instance and thread, so the numbers never repeat. Key-ups,
 * channels, the sustain pedal and restrikes decide which records end and when. The changed flag
 * reports a move in the held set until clearChanged resets it.
 */
#include "engine/midi/NotesStateArpeggiatorOut.h"

#include "AllocationCounter.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdlib>
#include <thread>
#include <vector>

namespace
{
// Copies the held keys into a vector, in the set's own order, so tests can compare them with a
// literal list.
std::vector<int32_t> keysOf (const NotesState& s)
{
    return { s.heldKeys.begin(), s.heldKeys.end() };
}
} // namespace

TEST (NotesStateDeathTest, SequenceStartsAtOneInAFreshProcess)
{
    // The death-test child re-runs the binary for this test alone, so the counter is untouched.
    testing::FLAGS_gtest_death_test_style = "threadsafe";
    // The child exits with 0 only when its first two note-ons get 1 and 2, which holds only if
    // nothing in that process has drawn from the shared counter before; the empty pattern accepts
    // any error output.
    EXPECT_EXIT (
        {
            NotesState s;
            const bool first = s.noteOn (60, 100, 0, 0) == 1 && s.noteOn (62, 100, 0, 0) == 2;
            std::exit (first ? 0 : 1);
        },
        ::testing::ExitedWithCode (0), "");
}

TEST (NotesState, NoteOnReplacesOnlyAnIdenticalRecord)
{
    NotesState s;
    EXPECT_EQ (s.lastNote, 60);
    EXPECT_EQ (s.lastChannel, 0);

    const auto first = s.noteOn (60, 100, 0, 0);
    s.noteOn (64, 90, 0, 0);
    // This has the same note, velocity and channel as the first record, so that record is removed
    // and the new one appended: the list stays at two with 60 now last, and the three calls moved
    // the counter on by two from first.
    const auto again = s.noteOn (60, 100, 0, 0);
    ASSERT_EQ (s.notes.size(), 2u);
    EXPECT_EQ (s.notes[1].note, 60);
    EXPECT_EQ (s.notes[1].sequence, again);
    EXPECT_EQ (again, first + 2);

    s.noteOn (60, 50, 0, 0); // another velocity: a second record, the key once
    EXPECT_EQ (s.notes.size(), 3u);
    EXPECT_EQ (keysOf (s), (std::vector<int32_t> { 60, 64 }));
    EXPECT_TRUE (s.changed);
}

TEST (NotesState, NoteOffReleasesEveryChannelAndRemembersTheLastRecord)
{
    NotesState s;
    s.noteOn (64, 100, 2, 0);
    s.noteOn (64, 100, 5, 0);
    s.clearChanged();

    // Without a channel argument every record of the key ends, here on channels 2 and 5, and
    // lastChannel takes the channel of the later record.
    s.noteOff (64);
    EXPECT_TRUE (s.notes.empty());
    EXPECT_TRUE (s.heldKeys.empty());
    EXPECT_EQ (s.lastNote, 64);
    EXPECT_EQ (s.lastChannel, 5);
    EXPECT_TRUE (s.changed);

    s.clearChanged();
    s.noteOff (70); // not held: nothing to remove, but still reported
    EXPECT_TRUE (s.changed);
}

TEST (NotesState, ANoteOffOnAChannelHoldingTheNoteReleasesThatChannelsRecordsOnly)
{
    NotesState s;
    s.noteOn (64, 100, 2, 0);
    s.noteOn (64, 100, 5, 0);
    s.noteOn (64, 90, 7, 0);

    // Channel 2 holds a record of 64, so only that record ends; channels 5 and 7 still hold the
    // note, so the key stays.
    s.noteOff (64, false, 2);
    ASSERT_EQ (s.notes.size(), 2u);
    EXPECT_EQ (s.notes[0].channel, 5);
    EXPECT_EQ (keysOf (s), (std::vector<int32_t> { 64 }));

    // Under the pedal only that channel's record is kept for the pedal to end.
    s.setSustain (true);
    s.noteOff (64, false, 7);
    s.setSustain (false);
    ASSERT_EQ (s.notes.size(), 1u);
    EXPECT_EQ (s.notes[0].channel, 5);

    // Sent on a channel that holds none, it ends the note wherever it is held.
    s.noteOn (64, 100, 6, 0);
    // Channel 9 holds no 64, so the records on channels 5 and 6 both end, and lastChannel reads 6,
    // the later of them.
    s.noteOff (64, false, 9);
    EXPECT_TRUE (s.notes.empty());
    EXPECT_TRUE (s.heldKeys.empty());
    EXPECT_EQ (s.lastChannel, 6);
}

TEST (NotesState, PedalHoldsReleasedKeysUntilItComesUp)
{
    NotesState s;
    s.noteOn (60, 100, 0, 0);
    s.noteOn (67, 100, 0, 0);
    s.setSustain (true);
    s.clearChanged();

    // Under the pedal the key-up keeps both the record and the key, so the held set is unchanged
    // and changed stays false.
    s.noteOff (60);
    EXPECT_EQ (s.notes.size(), 2u);
    EXPECT_EQ (keysOf (s), (std::vector<int32_t> { 60, 67 }));
    EXPECT_FALSE (s.changed);
    s.noteOff (60, true); // a forced release ignores the pedal
    EXPECT_EQ (keysOf (s), (std::vector<int32_t> { 67 }));

    s.noteOn (72, 100, 0, 0);
    s.noteOff (72);
    s.clearChanged();
    s.setSustain (false);
    EXPECT_EQ (keysOf (s), (std::vector<int32_t> { 67 }));
    EXPECT_TRUE (s.changed);
}

TEST (NotesState, KeyStruckAgainUnderThePedalKeepsSounding)
{
    const struct
    {
        int32_t velocity, channel;
    } restrikes[] = { { 100, 0 }, { 30, 0 }, { 127, 3 } };

    for (const auto& restrike : restrikes)
    {
        NotesState s;
        s.noteOn (60, 100, 0, 0);
        s.noteOn (64, 100, 0, 0);
        s.setSustain (true);
        s.noteOff (60);
        s.noteOff (64);
        // A restrike of 60 under the pedal, with the same or another velocity or channel: at
        // pedal-up only this record is left, unmarked, while the released 64 and the earlier 60
        // end.
        const auto held = s.noteOn (60, restrike.velocity, restrike.channel, 0);

        s.setSustain (false);
        ASSERT_EQ (s.notes.size(), 1u) << "velocity " << restrike.velocity;
        EXPECT_EQ (s.notes[0].sequence, held);
        EXPECT_FALSE (s.notes[0].releasedWhileSustained);
        EXPECT_EQ (keysOf (s), (std::vector<int32_t> { 60 }));

        s.noteOff (60); // its own key-up still ends it
        EXPECT_TRUE (s.notes.empty());
        EXPECT_EQ (s.lastNote, 60);
    }
}

TEST (NotesState, ClampsOffsetsAndShapesPositionAndValue)
{
    float curve = 0.0f;
    NotesState s;
    s.positionCurve = &curve;
    s.noteOn (72, 100, 0, 10000);
    s.noteOn (72, 100, 0, -5);
    // Offsets are clamped into 0 to 8192: 10000 becomes 8192 and -5 becomes 0.
    EXPECT_EQ (s.notes[0].sampleOffset, 8192);
    EXPECT_EQ (s.notes[1].sampleOffset, 0);
    EXPECT_FLOAT_EQ (s.notes[0].position, 0.2f);
    EXPECT_FLOAT_EQ (s.notes[0].value, 0.0f);

    curve = 0.5f;
    // The value function is called with a count of records and returns count × 0.25 here, while
    // the position of key 72 follows the curve: 0.2 at curve 0 and 0.1/1.3 at curve 0.5.
    s.valueFunction = { [] (void*, int32_t count) { return (float) count * 0.25f; }, nullptr };
    s.noteOn (72, 90, 0, 0);
    EXPECT_NEAR (s.notes.back().position, 0.1f / 1.3f, 1e-6f);
    EXPECT_FLOAT_EQ (s.notes.back().value, 0.5f); // two records already held
}

TEST (NotesState, SequenceNumbersAreUniqueAcrossInstancesAndThreads)
{
    constexpr int perThread = 20000;
    std::vector<uint64_t> a, b;
    auto play = [] (std::vector<uint64_t>& numbers) {
        NotesState s;
        for (int i = 0; i < perThread; ++i)
        {
            numbers.push_back (s.noteOn (60, 100, 0, 0));
            s.noteOff (60);
        }
    };
    std::thread ta (play, std::ref (a)), tb (play, std::ref (b));
    ta.join();
    tb.join();

    // Within one thread the numbers strictly rise, and after both threads are merged and sorted no
    // two neighbours are equal, so no number was handed out twice.
    for (int i = 1; i < perThread; ++i)
        ASSERT_GT (a[(std::size_t) i], a[(std::size_t) i - 1]);
    a.insert (a.end(), b.begin(), b.end());
    std::sort (a.begin(), a.end());
    EXPECT_EQ (std::adjacent_find (a.begin(), a.end()), a.end());

    NotesState s;
    const auto n = s.noteOn (40, 1, 0, 0);
    EXPECT_EQ (s.noteOn (41, 1, 0, 0), n + 1);
}

TEST (NotesState, FullListDropsTheOldestRecordWithoutAllocating)
{
    NotesState s (4);
    // From here on, overflowing the four-record list, pedal releases, clear and a fresh note-on
    // must not allocate.
    AllocationCounter counter;
    for (int32_t note = 60; note < 66; ++note)
        s.noteOn (note, 100, 0, 0);
    s.setSustain (true);
    s.noteOff (63);
    s.setSustain (false);
    s.clear();
    s.noteOn (50, 100, 0, 0);
    EXPECT_EQ (counter.count(), 0u);

    NotesState full (4);
    for (int32_t note = 60; note < 66; ++note)
        full.noteOn (note, 100, 0, 0);
    ASSERT_EQ (full.notes.size(), 4u);
    EXPECT_EQ (full.notes[0].note, 62);
    EXPECT_EQ (keysOf (full), (std::vector<int32_t> { 62, 63, 64, 65 }));
}

TEST (NotesStateArpeggiatorOut, ClearChangedEmptiesEventsOrAppliesReleases)
{
    NotesStateArpeggiatorOut out (16);
    out.noteOn (60, 100, 0, 3);
    NoteRecord off;
    off.note = 48;
    out.addRelease (off);
    EXPECT_EQ (keysOf (out), (std::vector<int32_t> { 60 }));
    // In event mode clearChanged empties both the records and the keys; the release of 48, which
    // was never held, left the keys untouched.
    out.clearChanged();
    EXPECT_TRUE (out.notes.empty());
    EXPECT_TRUE (out.heldKeys.empty());
    EXPECT_FALSE (out.changed);

    out.eventMode = false;
    out.noteOn (60, 100, 0, 0);
    out.noteOn (64, 100, 0, 0);
    off.note = 60;
    out.addRelease (off);
    // With eventMode off, clearChanged applies the queued releases instead: 60 ends, 64 stays, and
    // the queue is emptied.
    out.clearChanged();
    ASSERT_EQ (out.notes.size(), 1u);
    EXPECT_EQ (out.notes[0].note, 64);
    EXPECT_TRUE (out.releasedNotes.empty());
}
