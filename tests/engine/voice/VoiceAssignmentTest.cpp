#include "VoiceTestSupport.h"

#include "engine/midi/NotesStateArpeggiatorOut.h"
#include "engine/voice/PolySynth.h"

#include <gtest/gtest.h>

#include <vector>

namespace
{
struct Engine : PolySynth<BareVoice>
{
    explicit Engine (std::size_t voices = 1) : PolySynth (&buffers, voices, 64) {}
    ParameterBufferList buffers;
};

// The events queued on a voice since the last call, as (note, velocity) pairs; empties the queue.
std::vector<std::pair<int, int>> drain (BareVoice& voice)
{
    std::vector<std::pair<int, int>> list;
    for (const auto& e : voice.events)
        list.emplace_back (e.note, e.velocity);
    voice.events.clear();
    return list;
}

using Events = std::vector<std::pair<int, int>>;
} // namespace

TEST (MonoAssignment, LastNotePriorityReturnsToAStillHeldNote)
{
    Engine engine;
    engine.clearPolyMode();
    auto& voice = *engine.voices[0];
    NotesState held;

    held.noteOn (57, 90, 0, 0);
    engine.takeNotes (held);
    EXPECT_EQ (drain (voice), (Events { { 57, 90 } }));
    EXPECT_FALSE (held.changed);

    held.noteOn (60, 100, 0, 0);
    engine.takeNotes (held);
    EXPECT_EQ (drain (voice), (Events { { 60, 100 } }));

    held.noteOff (60);
    engine.takeNotes (held);
    EXPECT_EQ (drain (voice), (Events { { 57, 90 } })); // back to the key still held
    EXPECT_EQ (voice.currentNote.note, 57);

    held.noteOff (57);
    engine.takeNotes (held);
    EXPECT_EQ (drain (voice), (Events { { 57, 0 } }));

    engine.takeNotes (held); // nothing changed: nothing queued
    EXPECT_TRUE (voice.events.empty());
}

TEST (MonoAssignment, NothingHeldAtFirstReleasesNote60AndEveryRecordOfTheLatestNoteIsGiven)
{
    Engine engine;
    engine.clearPolyMode();
    auto& voice = *engine.voices[0];
    NotesState held;
    held.clear();
    engine.takeNotes (held);
    ASSERT_EQ (voice.events.size(), 1u);
    EXPECT_EQ (voice.events[0].note, 60);
    EXPECT_EQ (voice.events[0].channel, 0);
    voice.events.clear();

    held.noteOn (64, 80, 2, 0);
    held.noteOn (64, 90, 3, 0);
    engine.takeNotes (held);
    EXPECT_EQ (drain (voice), (Events { { 64, 80 }, { 64, 90 } }));
    EXPECT_EQ (voice.channel, 3);
}

TEST (MonoAssignment, AnEventListIsHandedOverWholeAndInOrder)
{
    // An arpeggiator call whose steps end one note and start the next several times: every event
    // reaches the voice, not only those of the last note.
    Engine engine;
    engine.clearPolyMode();
    auto& voice = *engine.voices[0];
    NotesStateArpeggiatorOut steps (16);
    NoteRecord off = record (60, 0, 0);
    steps.addRelease (off);
    steps.noteOn (64, 100, 0, 10);
    steps.addRelease (record (64, 0, 20));
    steps.noteOn (67, 100, 0, 30);
    engine.takeNotes (steps);

    EXPECT_EQ (drain (voice), (Events { { 60, 0 }, { 64, 100 }, { 64, 0 }, { 67, 100 } }));
    EXPECT_TRUE (steps.notes.empty());
    EXPECT_EQ (voice.currentNote.note, 67);
}

TEST (MonoAssignment, CyclingMovesToTheNextVoiceAfterEachNote)
{
    Engine engine (2);
    engine.clearPolyMode();
    engine.cycleMode = 1;
    NotesState held;

    held.noteOn (60, 100, 0, 0);
    engine.takeNotes (held);
    held.noteOff (60);
    engine.takeNotes (held);
    held.noteOn (62, 100, 0, 0);
    engine.takeNotes (held);

    EXPECT_EQ (drain (*engine.voices[0]), (Events { { 60, 100 }, { 60, 0 } }));
    EXPECT_EQ (drain (*engine.voices[1]), (Events { { 62, 100 } }));
}

TEST (PolyAssignment, KeysKeepTheirVoicesAndTheOldestIsGivenUpToKeepVoicesFree)
{
    Engine engine (8);
    NotesState held;
    auto press = [&] (int note) {
        held.noteOn (note, 100, 0, 0);
        engine.takeNotes (held);
        engine.renderControl (1);
    };

    press (60);
    press (62);
    press (60); // struck again: it stays on its voice and is now the newer note
    EXPECT_EQ (engine.voices[0]->currentNote.note, 60);
    EXPECT_EQ (engine.voices[0]->lastSequence, held.notes.back().sequence);
    EXPECT_EQ (engine.buffers.displayVoice, 0u); // the newest sounding voice is shown

    for (int note : { 64, 65, 67 })
        press (note);
    EXPECT_EQ (engine.voices[4]->currentNote.note, 67);
    EXPECT_EQ (engine.voices[1]->forcedReleases, 0);

    // Five sounding voices leave three free: the next key gives up the oldest note, 62.
    press (69);
    EXPECT_EQ (engine.voices[5]->currentNote.note, 69);
    EXPECT_EQ (engine.voices[1]->currentNote.velocity, 0);
    EXPECT_EQ (engine.voices[1]->forcedReleases, 1);
    EXPECT_FALSE (held.isHeld (62));
    EXPECT_TRUE (held.isHeld (60));
}
