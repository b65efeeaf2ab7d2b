/*
 * Tests the stage that turns held notes, host transport and rate settings into timed arpeggiator
 * note events. StageFixture maps five parameter indices onto the stage's settings, prepares it at
 * a sample rate, sets a sync mode and play mode 1, enables it and hands it the held notes. Its
 * render call then runs setTransport and process block by block, optionally in two segments per
 * block, and drains the arpeggiator's output after each segment into a log with absolute sample
 * times. The tests cover step lengths per sync mode, the locked clock's response to host position,
 * independence from block size, fallbacks for unusable tempo or rate, parameter mapping, switching
 * off, and allocation.
 */
#include "ArpTestSupport.h"

#include "AllocationCounter.h"
#include "engine/dsp/RandomGenerator.h"
#include "engine/midi/ArpStage.h"

#include <gtest/gtest.h>

#include <cmath>
#include <limits>

namespace
{
// Host parameter indices that the fixture maps onto the stage's settings; index 31 is deliberately
// left out so that ParametersReachTheArpeggiator can send it as an unmapped index.
enum Parameter : uint64_t
{
    syncMode = 24,
    playMode = 27,
    gate = 28,
    octaveRange = 29,
    repeat = 30
};

// A stage wired the way the kernel wires it, playing "Up" over held notes.
struct StageFixture
{
    // The mapping calls come before the setParameter calls, because an unmapped index changes
    // nothing, as the test with index 31 shows.
    StageFixture (int32_t mode, double rate, std::initializer_list<int32_t> notes, double sampleRate = 48000.0)
        : syncRate ((float) rate), hostRate (sampleRate)
    {
        stage.mapParameter (syncMode, ArpStage::syncModeSetting);
        stage.mapParameter (gate, ArpStage::gateSetting);
        stage.mapParameter (playMode, ArpStage::playModeSetting);
        stage.mapParameter (octaveRange, ArpStage::octaveRangeSetting);
        stage.mapParameter (repeat, ArpStage::repeatSetting);
        stage.prepare (sampleRate);
        stage.setParameter (syncMode, (float) mode);
        stage.setParameter (playMode, 1.0f);
        stage.setEnabled (true);
        hold (held, notes);
        stage.notesChanged (held, true);
    }

    // Renders `length` samples in host blocks of `block`, each cut into segments at `split`
    // (when inside the block). A playing host reports the position of the block's first sample.
    std::vector<NoteEvent> render (int64_t length, int64_t block, int64_t split = 0)
    {
        std::vector<NoteEvent> log;
        for (int64_t start = 0; start < length; start += block)
        {
            const int64_t n = std::min (block, length - start);
            // A split of zero, or one at or past the block's length, leaves a single segment
            // covering the whole block.
            const int64_t cut = split > 0 && split < n ? split : n;
            // renderedSamples carries the timeline across render calls; tests reset it to fake a
            // loop or a jump. For example, at 120 BPM and 48 kHz, sample 24000 is 24000 * 120 / 60
            // / 48000 = 1 quarter past startPpq.
            transport.ppqPosition = startPpq + (double) (renderedSamples + start) * transport.tempo / 60.0 / hostRate;
            // Two segments, [0, cut) and [cut, n); when there is no split the second one is empty
            // and is skipped.
            for (const auto& [from, to] : { std::pair<int64_t, int64_t> { 0, cut }, { cut, n } })
            {
                if (to <= from)
                    continue;
                // Both segments are given the block's starting position, just as a host reports a
                // single position per block.
                stage.setTransport (transport);
                stage.process ((std::size_t) (to - from), (std::size_t) from, &syncRate, &freeMs);
                // Event offsets count from the segment's start, so the log stamps them with start
                // + from.
                takeEvents (stage.arpeggiator->output, start + from, log);
            }
        }
        renderedSamples += length;
        return log;
    }

    std::vector<int64_t> onsets (const std::vector<NoteEvent>& log) const
    {
        std::vector<int64_t> times;
        for (const auto& e : noteOns (log))
            times.push_back (e.time);
        return times;
    }

    ArpStage stage;
    NotesState held;
    TransportState transport;
    float syncRate;
    double hostRate;
    // 250 ms is 12000 samples at 48 kHz, which is the mode 0 step in the first test.
    float freeMs = 250.0f;
    double startPpq = 0.0;
    int64_t renderedSamples = 0;
};
} // namespace

// Mode 1 at 44.1 kHz: a 1/16 note at 120 BPM is 0.125 s, or 5512.5 samples; the second onset at
// 11024 shows that the truncated length is repeated and the fraction is not carried over. In every
// case the first note-off comes halfway through a step.
TEST (ArpStage, StepLengthsAndNoteOffsPerSyncMode)
{
    const struct
    {
        int32_t mode;
        double sampleRate;
        bool playing;
        std::vector<int64_t> onsets;
        int64_t firstOff;
    } cases[] = {
        { 0, 48000.0, false, { 0, 12000, 24000 }, 6000 }, // 250 ms
        { 1, 44100.0, false, { 0, 5512, 11024 }, 2756 }, // 1/16 at 120 BPM: 5512.5 truncated
        { 2, 48000.0, true, { 0, 6000, 12000 }, 3000 }, // on the sample that is at 0.25, 0.5 quarter
        { 2, 48000.0, false, { 0, 6000, 12000 }, 3000 }, // stopped: free-running at the tempo's length
    };

    for (const auto& c : cases)
    {
        StageFixture f (c.mode, 1.0 / 16.0, { 60, 64, 67 }, c.sampleRate);
        f.transport.isPlaying = c.playing;
        // Rendering 100 samples past the last expected onset catches that onset but stops before
        // the step after it.
        const auto log = f.render (c.onsets.back() + 100, 512);
        EXPECT_EQ (f.onsets (log), c.onsets) << "sync mode " << c.mode << (c.playing ? " playing" : "");
        ASSERT_GE (log.size(), 2u);
        // log[1] is the note-off of 60, the lowest held note; the fourth field is the sequence,
        // which operator== ignores.
        EXPECT_EQ (log[1], (NoteEvent { c.firstOff, 60, 0, 0 })) << "sync mode " << c.mode;
    }
}

TEST (ArpStage, LockedClockFollowsStartsJumpsAndLoops)
{
    StageFixture f (2, 0.25, { 60, 64 }); // a quarter note: 24000 samples at 120 BPM
    f.transport.isPlaying = true;

    // The next quarter is 24000 samples away, so the two 4096 blocks hold only the onset at sample
    // 0.
    f.startPpq = 1.0; // a start on the grid fires at once
    EXPECT_EQ (f.onsets (f.render (8192, 4096)), (std::vector<int64_t> { 0 }));

    // Rewinding renderedSamples with the same startPpq moves the reported position back to 1.0, as
    // a host loop does.
    f.startPpq = 1.0; // the host loops back to 1.0: the loop start fires again
    f.renderedSamples = 0;
    EXPECT_EQ (f.onsets (f.render (4096, 4096)), (std::vector<int64_t> { 0 }));

    // From 3.5 the next quarter, 4.0, is half a quarter away: 0.5 * 0.5 s * 48000 = 12000 samples.
    f.startPpq = 3.5; // a jump off the grid waits for the next quarter
    f.renderedSamples = 0;
    EXPECT_EQ (f.onsets (f.render (24000, 4096)), (std::vector<int64_t> { 12000 }));

    f.transport.isPlaying = false; // stopping mid-step leaves nothing armed
    f.stage.setTransport (f.transport);
    EXPECT_FALSE (f.stage.clock->armed);
}

TEST (ArpStage, StepEventsDoNotDependOnBlockSize)
{
    for (const int32_t mode : { 0, 1, 2 })
    {
        // 1/64 at 150 BPM and 25 ms are both 1200 samples: several steps in a 4096 block.
        std::vector<NoteEvent> reference;
        // Each pair is a block size and a split point; 4096 with no split is rendered first and
        // becomes the reference.
        const std::pair<int64_t, int64_t> blocks[] = { { 4096, 0 }, { 1, 0 }, { 32, 0 }, { 512, 0 }, { 512, 200 } };
        for (const auto& [block, split] : blocks)
        {
            // Reseeding before every run makes the humanize draws repeat, so any difference from
            // the reference comes from the block cuts alone.
            RandomGenerator::seed (11);
            StageFixture f (mode, 1.0 / 64.0, { 60, 64, 67 });
            f.freeMs = 25.0f;
            f.transport.tempo = 150.0;
            f.transport.isPlaying = true;
            f.stage.setParameter (playMode, 3.0f); // Up & Down
            f.stage.setParameter (octaveRange, 1.0f);
            f.stage.setParameter (repeat, 2.0f);
            f.stage.setParameter (gate, 100.0f);
            f.stage.arpeggiator->humanize = 20.0;

            const auto log = f.render (48000, block, split);
            if (reference.empty())
            {
                reference = log;
                // 48000 samples at 1200 per step give 40 steps, so at least 39 onsets are
                // required.
                ASSERT_GE (noteOns (log).size(), 39u) << "sync mode " << mode;
            }
            else
            {
                EXPECT_EQ (log, reference) << "sync mode " << mode << ", block " << block << ", split " << split;
            }
        }
    }
}

TEST (ArpStage, UnusableTempoKeepsTheLastUsableOne)
{
    const double nan = std::numeric_limits<double>::quiet_NaN();
    const double inf = std::numeric_limits<double>::infinity();
    for (const double bad : { 0.0, -10.0, nan, inf, -inf })
    {
        for (const int32_t mode : { 1, 2 })
        {
            StageFixture f (mode, 1.0 / 16.0, { 60 });
            f.transport.isPlaying = true;
            f.transport.tempo = bad;
            // The position is NaN as well, so neither tempo nor position can be taken from this
            // transport.
            f.transport.ppqPosition = nan;
            f.stage.setTransport (f.transport);
            f.stage.process (4096, 0, &f.syncRate, nullptr);
            EXPECT_EQ (f.stage.getTempo(), 120.0);
            // With no usable tempo, 120 BPM is used: a 1/16 note is 0.125 s, or 6000 samples.
            EXPECT_EQ (f.stage.arpeggiator->stepLength, 6000u);

            f.transport.tempo = 100.0;
            f.transport.ppqPosition = 0.0;
            f.stage.setTransport (f.transport);
            f.transport.tempo = bad;
            f.stage.setTransport (f.transport);
            f.stage.process (4096, 0, &f.syncRate, nullptr);
            EXPECT_EQ (f.stage.clock->getTempo(), 100.0);
            EXPECT_EQ (f.stage.arpeggiator->getTempo(), 100.0);
            // The last usable tempo, 100 BPM, is kept: a 1/16 note is 0.25 * 0.6 s * 48000 = 7200
            // samples.
            EXPECT_EQ (f.stage.arpeggiator->stepLength, 7200u);
        }
    }

    // A rate that is not a usable note length falls back to a whole note.
    StageFixture f (1, 1.0, { 60 });
    for (const float rate : { 0.0f, -1.0f, (float) nan })
    {
        f.stage.process (64, 0, &rate, nullptr);
        // A whole note at the default 120 BPM is 4 * 0.5 s * 48000 = 96000 samples.
        EXPECT_EQ (f.stage.arpeggiator->stepLength, 96000u);
    }
}

TEST (ArpStage, ParametersReachTheArpeggiator)
{
    StageFixture f (0, 1.0 / 16.0, { 64, 60, 67 });
    auto& arp = *f.stage.arpeggiator;

    // The gate arrives as a percentage and is stored as a fraction; zero and NaN both become 0.01.
    for (const auto& [value, expected] : { std::pair { 0.0f, 0.01 }, { std::nanf (""), 0.01 }, { 75.0f, 0.75 } })
    {
        f.stage.setParameter (gate, value);
        EXPECT_DOUBLE_EQ (arp.gate, expected);
    }

    f.stage.setParameter (playMode, 2.0f); // Down
    EXPECT_EQ (patternNotes (arp), (std::vector<int32_t> { 67, 64, 60 }));
    f.stage.setParameter (octaveRange, 1.4f);
    // An octave range of 1.4 adds one octave: six steps, going down from 79.
    EXPECT_EQ (patternNotes (arp), (std::vector<int32_t> { 79, 76, 72, 67, 64, 60 }));
    f.stage.setParameter (repeat, 2.5f); // halves away from zero
    EXPECT_EQ (arp.repeat, 3);
    f.stage.setParameter (syncMode, 2.0f);
    EXPECT_EQ (f.stage.syncMode, 2);

    // An index with no mapping is ignored, so the repeat and pattern length set above stay as they
    // were.
    f.stage.setParameter (31, 0.0f); // not mapped
    EXPECT_EQ (arp.repeat, 3);
    EXPECT_EQ (arp.getPatternLength(), 6u);
}

TEST (ArpStage, SwitchingOffForgetsTheNotesItStarted)
{
    StageFixture f (0, 1.0 / 16.0, { 60, 64 });
    // With a 12000-sample step, the first 1000 samples hold only the note-on of 60.
    auto log = f.render (1000, 500); // 60 starts and would end at 6000
    ASSERT_EQ (log.size(), 1u);

    f.stage.setEnabled (false);
    f.render (10000, 500);
    f.stage.setEnabled (true);
    log = f.render (30000, 500);
    ASSERT_FALSE (log.empty());
    // After re-enabling, the first logged event must be a note-on; a note-off for the 60 started
    // before switching off would fail here.
    EXPECT_GT (log.front().velocity, 0) << "a stale note-off reached the voice";
}

TEST (ArpStage, RenderingAndSettersAllocateNothing)
{
    StageFixture f (0, 1.0 / 64.0, { 60, 64, 67, 71 });
    f.transport.isPlaying = true;
    const float rate = 1.0f / 64.0f;

    AllocationCounter counter;
    for (int32_t mode = 0; mode < 3; ++mode)
    {
        f.stage.setParameter (syncMode, (float) mode);
        f.stage.setParameter (playMode, (float) (mode + 2));
        f.stage.setParameter (octaveRange, (float) (mode + 3));
        f.stage.setParameter (gate, 80.0f);
        f.stage.setParameter (repeat, 2.0f);
        // The second argument to notesChanged is switched between calls, so both paths are
        // exercised inside the counter's scope.
        f.stage.notesChanged (f.held, mode == 1);
        for (int block = 0; block < 8; ++block)
        {
            f.transport.ppqPosition += 0.5;
            f.stage.setTransport (f.transport);
            f.stage.process (4096, 0, &rate, &f.freeMs);
            // The output is emptied after each block, as voice assignment does, so it does not
            // build up across blocks.
            f.stage.arpeggiator->output.clearChanged();
        }
        // Switching off on the second pass and back on for the third checks the enable path as
        // well.
        f.stage.setEnabled (mode != 1);
    }
    EXPECT_EQ (counter.count(), 0u);
}
