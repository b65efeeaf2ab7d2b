/*
 * Drives DSPKernel through a subclass that keeps the real parameter table and records what the
 * audio side receives: resets, discrete changes with the thread that delivered them, MIDI events
 * and the segments process splits a call into. The tests cover how setParameter turns values into
 * smoother ramps (default length, longer requested length, note-scaled hertz, nearest list entry),
 * what is rejected, and how changes and MIDI posted from another thread wait for the next process.
 * They also check that long calls are chunked without allocating. MidiEventQueue capacity and
 * order, and which entries get live values, are checked directly.
 */
#include "engine/kernel/DSPKernel.h"
#include "engine/parameters/NimboParameterList.h"
#include "engine/parameters/NoteFrequency.h"

#include "AllocationCounter.h"

#include <gtest/gtest.h>

#include <cmath>
#include <thread>
#include <vector>

namespace
{
// The kernel's base layer over the real parameter table, recording what reaches the audio side.
class RecordingKernel : public DSPKernel
{
public:
    RecordingKernel()
    {
        setParameterList (new NimboParameterList());
        applyDefaults();
        // Cleared so that later checks see only the discrete changes a test makes.
        discrete.clear();
    }

    void reset() override { ++resets; }
    void discreteParameterChanged (int32_t index, float value) override
    {
        discrete.push_back ({ index, value });
        threads.push_back (std::this_thread::get_id());
    }
    void handleMidiEvent (const uint8_t* bytes, int length, int64_t time, int64_t) override
    {
        midi.push_back ({ bytes[0], length, time });
    }
    void renderSegment (uint64_t n, uint64_t start, int32_t pass) override
    {
        // The base call runs first, so the kernel's own segment work still happens before the
        // segment is recorded.
        DSPKernel::renderSegment (n, start, pass);
        segments.push_back ({ n, start });
    }

    // Processes n samples, then renders the parameter's smoother for n more to expose the ramp;
    // the used flag is ignored.
    const float* render (int32_t index, uint64_t n)
    {
        process (n, 0, 0);
        bool used = false;
        return getParameterList().getParameter (index)->value->smoother->render (n, used);
    }

    struct Midi
    {
        uint8_t status;
        int length;
        int64_t time;
    };

    int resets = 0;
    std::vector<std::pair<int32_t, float>> discrete;
    std::vector<std::thread::id> threads;
    std::vector<Midi> midi;
    std::vector<std::pair<uint64_t, uint64_t>> segments;
};
} // namespace

TEST (DSPKernel, RampsFollowTheDefaultRampOrALongerOne)
{
    RecordingKernel k;
    auto& volume = *k.getParameterList().getParameter (ParameterIndex::Volume)->value->smoother;

    k.setParameter (ParameterIndex::Volume, 0.0f, 0); // before prepare the ramp is 0: at once
    k.process (1, 0, 0);
    EXPECT_EQ (volume.end, 0.0f);
    EXPECT_EQ (volume.remaining, 0u);

    // A zero ramp in setParameter now means 881 samples. The 2000 passed next is longer, so it
    // wins.
    k.rampSamples = 881;
    k.setParameter (ParameterIndex::Volume, -12.0f, 0);
    k.process (1, 0, 0);
    EXPECT_EQ (volume.remaining, 881u);
    k.setParameter (ParameterIndex::Volume, -6.0f, 2000);
    k.process (1, 0, 0);
    EXPECT_EQ (volume.remaining, 2000u);
}

TEST (DSPKernel, HertzParametersRampInNotes)
{
    RecordingKernel k;
    k.setParameter (ParameterIndex::FilterCutoff, 100.0f, 0);
    k.process (1, 0, 0);
    // The ramp runs in note numbers. Halfway from 100 Hz to 10000 Hz is therefore the geometric
    // mean, √(100·10000) = 1000 Hz, while getParameterValue reports hertz.
    k.setParameter (ParameterIndex::FilterCutoff, 10000.0f, 1000);
    const float* b = k.render (ParameterIndex::FilterCutoff, 1000);
    EXPECT_NEAR (noteToFrequency (b[500]), 1000.0f, 1.0f);
    EXPECT_NEAR (k.getParameterValue (ParameterIndex::FilterCutoff), 10000.0f, 0.05f);
    k.setParameter (ParameterIndex::FilterCutoff, 50000.0f, 0); // clamped to the range
    EXPECT_NEAR (k.getParameterValue (ParameterIndex::FilterCutoff), 20000.0f, 0.1f);
}

TEST (DSPKernel, ValueListParametersUseTheNearestEntry)
{
    RecordingKernel k;
    auto* rate = k.getParameterList().getParameter (ParameterIndex::ArpeggiatorSyncRate);
    // 2.6 picks entry 3, the nearest whole index, yet the stored value stays 2.6. A value of −1
    // picks entry 0 and reads back as 0.
    k.setParameter (rate->index, 2.6f, 0);
    EXPECT_FLOAT_EQ (k.render (rate->index, 4)[0], rate->values[3]);
    EXPECT_FLOAT_EQ (k.getParameterValue (rate->index), 2.6f);
    k.setParameter (rate->index, -1.0f, 0);
    EXPECT_FLOAT_EQ (k.render (rate->index, 4)[0], rate->values[0]);
    EXPECT_EQ (k.getParameterValue (rate->index), 0.0f);
}

TEST (DSPKernel, DiscreteChangesFromAnyThreadReachTheAudioThreadAtTheNextBlock)
{
    RecordingKernel k;
    std::thread editor ([&] {
        k.setParameter (ParameterIndex::ArpeggiatorState, 0.6f, 0);
        k.setParameter (ParameterIndex::FilterType, 7.0f, 0); // clamped for the engine, passed as given
    });
    editor.join();
    // Nothing is delivered from the editor thread itself; delivery waits for process.
    EXPECT_TRUE (k.discrete.empty());
    EXPECT_EQ (k.getParameterValue (ParameterIndex::FilterType), 3.0f);

    k.process (16, 0, 0);
    ASSERT_EQ (k.discrete.size(), 2u);
    EXPECT_EQ (k.discrete[0], (std::pair<int32_t, float> { ParameterIndex::ArpeggiatorState, 0.6f }));
    EXPECT_EQ (k.discrete[1], (std::pair<int32_t, float> { ParameterIndex::FilterType, 7.0f }));
    EXPECT_EQ (k.threads[0], std::this_thread::get_id());
}

TEST (DSPKernel, IgnoresNonFiniteValuesAndUnknownIndices)
{
    RecordingKernel k;
    k.setParameter (ParameterIndex::Volume, std::nanf (""), 0);
    k.setParameter (ParameterIndex::Volume, INFINITY, 0);
    k.setParameter (500, 1.0f, 0);
    k.setParameter (-1, 1.0f, 0);
    k.setParameter (ParameterIndex::Peak, 1.0f, 0); // a display value
    // −6 is Volume's default, so neither non-finite value was stored. An unknown index reads 0.
    EXPECT_EQ (k.getParameterValue (ParameterIndex::Volume), -6.0f);
    EXPECT_EQ (k.getParameterValue (500), 0.0f);
}

TEST (DSPKernel, LongCallsAreRenderedInChunksAndNothingAllocates)
{
    RecordingKernel k;
    // Reserved before the counter starts, so recording segments does not count as an allocation.
    k.segments.reserve (16);
    k.setParameter (ParameterIndex::Volume, -20.0f, 0);
    AllocationCounter counter;
    k.process (10000, 5, 0);
    EXPECT_EQ (counter.count(), 0u);
    // 10000 samples from start 5 split as 4096 + 4096 + 1808, starting at 5, 4101 and 8197.
    ASSERT_EQ (k.segments.size(), 3u);
    EXPECT_EQ (k.segments[0], (std::pair<uint64_t, uint64_t> { 4096, 5 }));
    EXPECT_EQ (k.segments[1], (std::pair<uint64_t, uint64_t> { 4096, 4101 }));
    EXPECT_EQ (k.segments[2], (std::pair<uint64_t, uint64_t> { 1808, 8197 }));
}

TEST (DSPKernel, PostedMidiKeepsItsOrderAndResetsRunFirst)
{
    RecordingKernel k;
    k.midi.reserve (8);
    const uint8_t on[] = { 0x90, 60, 100 }, off[] = { 0x80, 60, 0 }, pressure[] = { 0xD0, 10 };
    std::thread keyboard ([&] {
        k.postMidiEvent (on, 3, 1);
        k.postMidiEvent (pressure, 2, 2);
        k.postMidiEvent (off, 3, 3);
    });
    keyboard.join();
    k.requestReset();
    k.process (8, 0, 0);

    ASSERT_EQ (k.midi.size(), 3u);
    EXPECT_EQ (k.midi[0].status, 0x90);
    EXPECT_EQ (k.midi[1].length, 2);
    EXPECT_EQ (k.midi[2].time, 3);
    // The requested reset runs once in the next process, and the second process does not repeat
    // it.
    EXPECT_EQ (k.resets, 1);
    k.process (8, 0, 0);
    EXPECT_EQ (k.resets, 1);
}

TEST (MidiEventQueue, RefusesWhenFullAndNeverAllocates)
{
    MidiEventQueue queue;
    const uint8_t message[] = { 0xB0, 1, 64 };
    int accepted = 0;
    AllocationCounter counter;
    // The loop index is passed as the event time, so pops can be checked for order. The queue
    // takes 1024 events.
    while (queue.push (message, 3, accepted))
        ++accepted;
    EXPECT_EQ (accepted, 1024);
    // A full queue refuses even a zero-length message.
    EXPECT_FALSE (queue.push (message, 0, 0));
    MidiEventQueue::Event e;
    for (int i = 0; i < accepted; ++i)
    {
        ASSERT_TRUE (queue.pop (e));
        ASSERT_EQ (e.time, i);
    }
    EXPECT_FALSE (queue.pop (e));
    EXPECT_EQ (counter.count(), 0u);
}

TEST (MidiEventQueue, CountsTheRoomItHasLeft)
{
    MidiEventQueue queue;
    const uint8_t message[] = { 0xB0, 1, 64 };
    EXPECT_EQ (queue.freeSpace(), 1024u);
    for (int i = 0; i < 1000; ++i)
        queue.push (message, 3, i);
    // 1024 − 1000 leaves 24. After filling and popping three, three slots are free.
    EXPECT_EQ (queue.freeSpace(), 24u);
    while (queue.push (message, 3, 0))
    {
    }
    EXPECT_EQ (queue.freeSpace(), 0u);
    MidiEventQueue::Event e;
    for (int i = 0; i < 3; ++i)
        queue.pop (e);
    EXPECT_EQ (queue.freeSpace(), 3u);
}

TEST (DSPKernel, LiveValuesAreAllocatedForEveryEntryThatPublishes)
{
    RecordingKernel k;
    EXPECT_NE (k.getLiveValues (ParameterIndex::Peak), nullptr);
    EXPECT_NE (k.getLiveValues (ParameterIndex::FilterCutoff), nullptr);
    // Glide publishes no live values, and index 200 is outside the table, so both give null.
    EXPECT_EQ (k.getLiveValues (ParameterIndex::Glide), nullptr);
    EXPECT_EQ (k.getLiveValues (200), nullptr);
    EXPECT_FALSE (k.isModulated (ParameterIndex::FilterCutoff));
}
