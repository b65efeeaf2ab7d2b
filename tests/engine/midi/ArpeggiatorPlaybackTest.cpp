#include "ArpTestSupport.h"

#include "engine/dsp/RandomGenerator.h"

#include <gtest/gtest.h>

#include <algorithm>

using VorkalDSP::Arpeggiator;

namespace
{
// An "Up" arpeggiator at 48 kHz, synced at 120 BPM, 1/16: steps of 6000 samples.
struct Player
{
    explicit Player (std::initializer_list<int32_t> notes, int32_t velocity = 100)
    {
        hold (held, notes, velocity);
        arp.modeIndex = 1; // "Up" in the play-mode list
        arp.prepare (1, 48000.0);
        arp.synced = true;
        arp.division = 4.0;
        arp.setInput (&held);
        arp.buildPattern();
        arp.restart();
    }

    // Renders `length` samples in calls of `block`, with a trigger at each of `at`.
    std::vector<NoteEvent> render (int64_t length, std::vector<int64_t> at, int64_t block = 4096)
    {
        std::vector<NoteEvent> log;
        std::vector<float> triggers ((std::size_t) block);
        for (int64_t start = 0; start < length; start += block)
        {
            const auto n = (std::size_t) std::min (block, length - start);
            std::fill (triggers.begin(), triggers.end(), 0.0f);
            for (auto t : at)
                if (t >= start && t < start + (int64_t) n)
                    triggers[(std::size_t) (t - start)] = triggerValue;
            arp.process (triggers.data(), n);
            takeEvents (arp.output, start, log);
        }
        return log;
    }

    NotesState held;
    Arpeggiator arp { ArpMode::playModes() };
    float triggerValue = 1.0f;
};
} // namespace

TEST (ArpeggiatorPlayback, SyncedStepAndGateInSamples)
{
    // A note lasts its gate, at least a sample: a full gate ends on the sample where the next step
    // starts (after that step's note-on), so the two join without a gap.
    const struct
    {
        double gate;
        int64_t offAfter; // max(ceil(6000 * gate), 1)
    } gates[] = { { 0.5, 3000 }, { 1.0, 6000 }, { 0.25, 1500 }, { 0.01, 60 }, { 0.0001, 1 } };

    for (const auto& g : gates)
    {
        Player p { 60, 64 };
        p.arp.gate = g.gate;
        const auto log = p.render (12001, { 0, 6000 });
        EXPECT_EQ (p.arp.stepLength, 6000u);
        std::vector<NoteEvent> expected { { 0, 60, 100, 0 }, { g.offAfter, 60, 0, 0 }, { 6000, 64, 100, 0 }, { 6000 + g.offAfter, 64, 0, 0 } };
        // At one sample the next step's note-on comes first.
        const auto order = [] (const NoteEvent& e) { return std::pair { e.time, e.velocity == 0 }; };
        std::sort (expected.begin(), expected.end(), [&] (const NoteEvent& a, const NoteEvent& b) { return order (a) < order (b); });
        EXPECT_EQ (log, expected) << "gate " << g.gate;
    }
}

TEST (ArpeggiatorPlayback, RepeatEndsThePreviousInstanceAtTheSameSample)
{
    Player p { 60, 64 };
    p.arp.repeat = 3;
    const auto log = p.render (500, { 0, 100, 200, 300 });
    const std::vector<NoteEvent> expected {
        { 0, 60, 100, 0 },
        { 100, 60, 0, 0 }, { 100, 60, 100, 0 },
        { 200, 60, 0, 0 }, { 200, 60, 100, 0 },
        { 300, 64, 100, 0 }, // another pitch leaves 60 to its gate
    };
    EXPECT_EQ (log, expected);
}

TEST (ArpeggiatorPlayback, NoteOffCarriesItsNoteOnSequenceAcrossCalls)
{
    Player p { 60, 64 };
    const auto log = p.render (12000, { 0, 6000 }, 1000); // every note ends in a later call
    ASSERT_EQ (log.size(), 4u);
    EXPECT_NE (log[0].sequence, 0u);
    EXPECT_EQ (log[1].sequence, log[0].sequence);
    EXPECT_EQ (log[3].sequence, log[2].sequence);
}

TEST (ArpeggiatorPlayback, ProbabilityAndSilentSteps)
{
    RandomGenerator::seed (1);
    {
        Player p { 60, 64 };
        p.arp.probability = 0.0;
        EXPECT_TRUE (p.render (2000, { 0, 500, 1000 }).empty());
        p.arp.probability = 100.0;
        std::vector<int64_t> every100;
        for (int64_t t = 0; t < 100000; t += 100)
            every100.push_back (t);
        p.arp.gate = 0.001;
        EXPECT_EQ (noteOns (p.render (100000, every100)).size(), every100.size());
    }

    // A skipped step without muteSkipped does not advance; with it, it advances silently.
    // Either way nothing reaches the output, not even a note-off.
    for (const bool muteSkipped : { false, true })
    {
        Player p { 60, 64, 67 };
        p.arp.muteSkipped = muteSkipped;
        p.arp.probability = 0.0;
        EXPECT_TRUE (p.render (100, { 0 }).empty());
        p.arp.probability = 100.0;
        const auto log = p.render (100, { 0 });
        ASSERT_EQ (noteOns (log).size(), 1u);
        EXPECT_EQ (noteOns (log)[0].note, muteSkipped ? 64 : 60);
    }

    Player silent { 60, 64 };
    silent.triggerValue = 0.5f;
    EXPECT_TRUE (silent.render (7000, { 0, 6000 }).empty());
    EXPECT_EQ (silent.arp.position, 2); // both steps advanced

    Player cycles { 60, 64 };
    cycles.arp.maxCycles = 1;
    const auto log = cycles.render (20000, { 0, 6000, 12000, 18000 });
    EXPECT_EQ (noteOns (log).size(), 2u); // the wrap stops it
    EXPECT_TRUE (cycles.arp.stopped);
}

TEST (ArpeggiatorPlayback, VelocityRules)
{
    {
        Player p { 60 };
        p.arp.fixedVelocity = true; // 100 % is 127
        EXPECT_EQ (noteOns (p.render (10, { 0 }))[0].velocity, 127);
        float source[10] = { 50.0f };
        p.arp.velocitySource = source; // int(50 * 1.26 + 1) = 64
        EXPECT_EQ (noteOns (p.render (10, { 0 }))[0].velocity, 64);
    }
    {
        Player p ({ 60, 64, 67 }, 64);
        p.arp.chordMode = true;
        p.arp.spread = 100.0f; // +63, 0, -63 across the chord
        p.arp.buildPattern();
        const auto ons = noteOns (p.render (10, { 0 }));
        ASSERT_EQ (ons.size(), 3u);
        EXPECT_EQ (ons[0].velocity, 127);
        EXPECT_EQ (ons[1].velocity, 64);
        EXPECT_EQ (ons[2].velocity, 1);
    }
    {
        RandomGenerator::seed (3);
        Player p { 60 };
        p.arp.humanize = 10.0; // +-13
        std::vector<int64_t> at;
        for (int64_t t = 0; t < 50000; t += 100)
            at.push_back (t);
        p.arp.gate = 0.001;
        int low = 127, high = 0;
        for (const auto& e : noteOns (p.render (50000, at)))
        {
            low = std::min (low, e.velocity);
            high = std::max (high, e.velocity);
        }
        EXPECT_EQ (low, 87);
        EXPECT_EQ (high, 113);
    }
}

TEST (ArpeggiatorPlayback, ReleasedKeysLetSoundingNotesEndOnTime)
{
    Player p { 60, 64 };
    p.render (1000, { 0 });
    p.held.noteOff (60);
    p.held.noteOff (64);
    p.arp.buildPattern();
    const auto rest = p.render (12000, { 0, 6000 }); // times from here, 1000 samples on
    ASSERT_EQ (rest.size(), 1u);
    EXPECT_EQ (rest[0], (NoteEvent { 2000, 60, 0, 0 }));
}
