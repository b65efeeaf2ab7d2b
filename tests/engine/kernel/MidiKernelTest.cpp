#include "engine/kernel/MidiKernel.h"
#include "engine/parameters/NimboParameterList.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <vector>

namespace
{
class TestMidiKernel : public MidiKernel
{
public:
    TestMidiKernel() { setParameterList (new NimboParameterList()); }

    void reset() override { ++resets; }
    void discreteParameterChanged (int32_t, float) override {}
    void notesChanged() override { ++noteHandOvers; }
    void cc75Changed() override { ++cc75Calls; }

    void send (std::vector<uint8_t> bytes) { handleMidiEvent (bytes.data(), (int) bytes.size(), 0, 0); }

    // A continuous controller takes effect at its sample, at most a grid's length later: renders
    // that long.
    void settle() { process (ControllerSchedule::grid, 0, 0); }

    int resets = 0, noteHandOvers = 0, cc75Calls = 0;
};
} // namespace

TEST (MidiKernel, PitchBendOnTheMasterAndPerNoteChannels)
{
    TestMidiKernel k;
    const struct
    {
        uint8_t status, d1, d2;
        float master, channel2;
    } cases[] = {
        { 0xE0, 0, 0, -1.0f, 0.0f }, { 0xE0, 127, 64, 0.0f, 0.0f }, { 0xE0, 0, 127, 1.0f, 0.0f },
        { 0xE1, 0, 64, 1.0f, 0.0f }, { 0xE1, 127, 127, 1.0f, 47.994f }, { 0xE1, 0, 0, 1.0f, -48.0f },
    };
    for (const auto& c : cases)
    {
        k.send ({ c.status, c.d1, c.d2 });
        k.settle();
        EXPECT_NEAR (k.masterBend, c.master, 1e-6f);
        EXPECT_NEAR (k.noteBends[1], c.channel2, 1e-3f);
    }
}

TEST (MidiKernel, PressureSustainAndControllers)
{
    TestMidiKernel k;
    k.send ({ 0xD3, 64 });
    k.settle();
    EXPECT_NEAR (k.pressures[3], 0.254f, 1e-3f);

    k.send ({ 0xB0, 64, 64 });
    EXPECT_TRUE (k.notes.sustain);
    k.send ({ 0xB0, 64, 63 });
    EXPECT_FALSE (k.notes.sustain);

    k.send ({ 0xB2, 75, 127 }); // no note held on channel 3: ignored
    EXPECT_EQ (k.cc75Values[2], 0.0f);
    EXPECT_EQ (k.cc75Calls, 0);

    k.send ({ 0xB0, 114, 0 });
    EXPECT_EQ (k.cc114Value, -1.0f);
    EXPECT_EQ (k.slides[0], 0.0f);
    k.send ({ 0xB5, 74, 127 });
    k.settle();
    EXPECT_EQ (k.slides[5], 1.0f);
    k.send ({ 0xB0, 1, 127 });
    k.settle();
    EXPECT_EQ (k.modWheel, 1.0f);
}

TEST (MidiKernel, NotesAndVelocityZero)
{
    TestMidiKernel k;
    k.send ({ 0x92, 60, 100 });
    ASSERT_EQ (k.notes.notes.size(), 1u);
    EXPECT_EQ (k.notes.notes[0].channel, 2);
    EXPECT_TRUE (k.notesDirty);

    k.send ({ 0xB2, 75, 0 }); // now a note is held on the channel
    EXPECT_EQ (k.cc75Values[2], -1.0f);

    k.releaseVelocities[2] = 0.5f;
    k.send ({ 0x92, 60, 0 }); // velocity 0 is a note-off
    EXPECT_TRUE (k.notes.notes.empty());
    EXPECT_EQ (k.releaseVelocities[2], 0.0f); // the note-on part resets it, the note-off part leaves it

    k.send ({ 0x92, 61, 90 });
    k.send ({ 0x82, 61, 127 });
    EXPECT_TRUE (k.notes.notes.empty());
    EXPECT_EQ (k.releaseVelocities[2], 1.0f);

    // The hand-over happens once per block while notes changed.
    k.process (16, 0, 0);
    EXPECT_EQ (k.noteHandOvers, 1);
    k.process (16, 0, 0);
    EXPECT_EQ (k.noteHandOvers, 1);
}

TEST (MidiKernel, IgnoresShortForeignAndInvalidMessages)
{
    TestMidiKernel k;
    const std::vector<std::vector<uint8_t>> ignored {
        { 0xA0, 60, 100 }, // polyphonic pressure
        { 0xC0, 5 },       // program change
        { 0xF8 },          // clock
        { 0x90, 60 },      // truncated note-on
        { 0xE0, 10 },      // truncated bend
        { 0xB0, 1 },       // truncated controller
        { 0x90, 200, 100 } // data byte out of range
    };
    for (const auto& m : ignored)
        k.send (m);
    k.handleMidiEvent (nullptr, 3, 0, 0);
    EXPECT_TRUE (k.notes.notes.empty());
    EXPECT_EQ (k.masterBend, 0.0f);
    EXPECT_EQ (k.modWheel, 0.0f);
}

TEST (MidiKernel, PrepareAndAllNotesOffClearTheNotes)
{
    TestMidiKernel k;
    k.send ({ 0x90, 60, 100 });
    k.send ({ 0xB0, 64, 127 });
    k.allNotesOff();
    EXPECT_TRUE (k.notes.notes.empty());
    EXPECT_FALSE (k.notes.sustain);
    EXPECT_EQ (k.resets, 1);
    k.send ({ 0x90, 62, 100 });
    k.prepare();
    EXPECT_TRUE (k.notes.notes.empty());
    EXPECT_TRUE (k.notesDirty);
}

TEST (MidiKernel, AllNotesOffReleasesItsChannelAndThePedalKeepsWhatItHolds)
{
    TestMidiKernel k;
    k.send ({ 0x90, 60, 100 });
    k.send ({ 0x91, 60, 100 });
    k.send ({ 0x91, 64, 100 });
    k.notesDirty = false;

    k.send ({ 0xB5, 123, 0 }); // nothing held on channel 6
    EXPECT_EQ (k.notes.notes.size(), 3u);
    EXPECT_FALSE (k.notesDirty);

    k.send ({ 0xB1, 123, 0 });
    ASSERT_EQ (k.notes.notes.size(), 1u);
    EXPECT_EQ (k.notes.notes[0].channel, 0);
    EXPECT_EQ (k.notes.notes[0].note, 60);
    EXPECT_EQ (std::vector<int32_t> (k.notes.heldKeys.begin(), k.notes.heldKeys.end()), std::vector<int32_t> { 60 });
    EXPECT_TRUE (k.notesDirty);

    // Under the pedal the note is let go but keeps sounding until the pedal comes up.
    k.send ({ 0xB0, 64, 127 });
    k.send ({ 0xB0, 123, 127 });
    ASSERT_EQ (k.notes.notes.size(), 1u);
    EXPECT_TRUE (k.notes.notes[0].releasedWhileSustained);
    k.send ({ 0xB0, 64, 0 });
    EXPECT_TRUE (k.notes.notes.empty());
    EXPECT_TRUE (k.notes.heldKeys.empty());
    EXPECT_EQ (k.notes.lastNote, 60);
}

TEST (MidiKernel, AllSoundOffIsAllNotesOffOnAnyChannel)
{
    TestMidiKernel k;
    k.send ({ 0x90, 60, 100 });
    k.send ({ 0x93, 67, 100 });
    k.send ({ 0xB0, 64, 127 });
    k.send ({ 0xBA, 120, 0 });
    EXPECT_TRUE (k.notes.notes.empty());
    EXPECT_TRUE (k.notes.heldKeys.empty());
    EXPECT_FALSE (k.notes.sustain);
    EXPECT_TRUE (k.notesDirty);
    EXPECT_EQ (k.resets, 1);
}

TEST (MidiKernel, ResetAllControllersRestsTheChannelsControllersAndTheSharedOnes)
{
    TestMidiKernel k;
    for (uint8_t channel : { 0, 3, 4 })
    {
        k.send ({ (uint8_t) (0x90 | channel), 60, 100 });
        k.send ({ (uint8_t) (0xE0 | channel), 0, 127 });
        k.send ({ (uint8_t) (0xD0 | channel), 100 });
        k.send ({ (uint8_t) (0xB0 | channel), 74, 100 });
        k.send ({ (uint8_t) (0xB0 | channel), 75, 127 });
    }
    k.send ({ 0xB0, 1, 127 });
    k.send ({ 0xB0, 64, 127 });
    k.send ({ 0x83, 60, 0 }); // held by the pedal

    k.send ({ 0xB3, 121, 0 });
    EXPECT_EQ (k.noteBends[3], 0.0f);
    EXPECT_EQ (k.pressures[3], 0.0f);
    EXPECT_EQ (k.slides[3], 0.0f);
    EXPECT_EQ (k.rawSlides[3], 0.0f);
    EXPECT_EQ (k.cc75Values[3], 0.0f);
    EXPECT_EQ (k.modWheel, 0.0f);
    EXPECT_FALSE (k.notes.sustain);
    // The pedal let go of the key released on channel 4; the same note stays held where it was
    // struck on channels 1 and 5.
    ASSERT_EQ (k.notes.notes.size(), 2u);
    EXPECT_TRUE (std::none_of (k.notes.notes.begin(), k.notes.notes.end(), [] (const NoteRecord& r) { return r.channel == 3; }));

    // Other channels keep theirs; channel 1's bend is the master bend.
    EXPECT_GT (k.noteBends[4], 47.0f);
    EXPECT_GT (k.pressures[4], 0.5f);
    EXPECT_GT (k.slides[4], 0.5f);
    EXPECT_EQ (k.cc75Values[4], 1.0f);
    EXPECT_EQ (k.masterBend, 1.0f);
    k.send ({ 0xB0, 121, 0 });
    EXPECT_EQ (k.masterBend, 0.0f);
    EXPECT_GT (k.noteBends[4], 47.0f);
}
