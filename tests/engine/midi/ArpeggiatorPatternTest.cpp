/*
 * Tests how the arpeggiator builds patterns from a NotesState of held keys. Each case looks up a
 * mode by name in ArpMode::table, sets fields on a fresh Arpeggiator, points it at the held notes
 * with setInput, calls buildPattern and reads the steps back through patternNotes or getStep.
 * Further tests cover chord mode with bass and octave shift, the two shuffle modes over repeated
 * cycles, and allocation while rebuilding and playing every mode.
 */
#include "ArpTestSupport.h"

#include "AllocationCounter.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <string>

using VorkalDSP::Arpeggiator;

namespace
{
// Finds a mode by linear search on its name; an unknown name records a failure and returns 0, so
// the test runs on with the first mode.
int32_t indexOf (const std::string& name)
{
    const auto& table = ArpMode::table();
    for (std::size_t i = 0; i < table.size(); ++i)
        if (table[i].name == name)
            return (int32_t) i;
    ADD_FAILURE() << "no mode " << name;
    return 0;
}

struct PatternCase
{
    const char* mode;
    std::vector<int32_t> held; // in the order the keys went down
    // The number of octaves added above the held notes: one note 60 with 2 gives 60 72 84.
    int64_t octaves;
    std::vector<int32_t> steps;
};
} // namespace

TEST (ArpeggiatorPattern, EveryModeOrdersTheHeldNotes)
{
    // The held order is kept for Normal and reversed for Reversed; most other modes start from the
    // ascending list.
    const std::vector<int32_t> four { 67, 60, 71, 64 }; // ascending: 60 64 67 71
    // Endpoints are not repeated when the direction turns: Up & Down over four notes gives six
    // steps, over two notes gives 60 64, and over one note a single step. Random lists the
    // ascending notes because its order is drawn per trigger.
    const PatternCase cases[] = {
        { "Normal", four, 0, { 67, 60, 71, 64 } },
        { "Reversed", four, 0, { 64, 71, 60, 67 } },
        { "Up", four, 0, { 60, 64, 67, 71 } },
        { "Down", four, 0, { 71, 67, 64, 60 } },
        { "Up & Down", four, 0, { 60, 64, 67, 71, 67, 64 } },
        { "Down & Up", four, 0, { 71, 67, 64, 60, 64, 67 } },
        { "Walk Up", four, 0, { 60, 67, 64, 71 } },
        { "Climb Up", four, 0, { 60, 64, 67, 64, 67, 71 } },
        { "Converge", four, 0, { 60, 71, 64, 67 } },
        { "Diverge", four, 0, { 67, 64, 71, 60 } },
        { "Converge & Diverge", four, 0, { 60, 71, 64, 67, 64, 71 } },
        { "Random", four, 0, { 60, 64, 67, 71 } }, // drawn per trigger
        { "Pinky", four, 0, { 60, 71, 64, 71, 67, 71 } },
        { "Thumb", four, 0, { 60, 64, 60, 67, 60, 71 } },
        { "Trance 3", four, 0, { 60, 64, 67, 60, 64, 71 } },
        { "Trance 4", four, 0, { 60, 64, 67, 71 } },
        { "Trance 3 Up", four, 0, { 60, 64, 67, 60, 67, 71 } },
        { "Trance 4 Up", four, 0, { 60, 67, 71 } },
        { "Cascade", four, 0, { 67, 71, 64, 60 } },
        { "Leapfrog", four, 0, { 60, 64, 60, 64, 71, 64 } },
        { "Continue", four, 0, { 60, 67 } },
        { "Pedal Walk", four, 0, { 60, 71, 67, 71, 64, 71 } },
        { "Gratitude", four, 0, { 64, 71 } },
        { "Ternarium", four, 0, { 60, 64 } },
        { "Leapfrog", { 60, 62, 64, 65, 67, 69 }, 0, { 60, 62, 60, 62, 65, 62, 67, 64, 69, 65 } },
        { "Up", { 60 }, 2, { 60, 72, 84 } },
        { "Up & Down", { 64, 60 }, 0, { 60, 64 } },
        { "Up & Down", { 60 }, 0, { 60 } },
        { "Down", { 60, 64, 67 }, 0, { 67, 64, 60 } },
        { "Up", { 64, 60 }, 1, { 60, 64, 72, 76 } },
        { "Down", { 64, 60 }, 1, { 76, 72, 64, 60 } },
    };

    for (const auto& c : cases)
    {
        NotesState held;
        for (auto n : c.held)
            held.noteOn (n, 100, 0, 0);
        Arpeggiator arp (ArpMode::table());
        arp.modeIndex = indexOf (c.mode);
        arp.octaves = c.octaves;
        arp.setInput (&held);
        arp.buildPattern();
        EXPECT_EQ (patternNotes (arp), c.steps) << c.mode << " with " << c.held.size() << " notes";
    }
}

TEST (ArpeggiatorPattern, ChordBassOctaveShiftAndCopies)
{
    NotesState held;
    hold (held, { 64, 60, 67 });
    Arpeggiator arp (ArpMode::table());
    arp.modeIndex = indexOf ("Up");
    arp.setInput (&held);
    // In chord mode each step holds the whole chord, and the extra octave makes a second step;
    // octaveShift -1 moves every note down twelve, so 60 64 67 becomes 48 52 55.
    arp.chordMode = true;
    arp.octaves = 1;
    arp.bassOctaves = 1;
    arp.octaveShift = -1;
    arp.buildPattern();

    ASSERT_EQ (arp.getPatternLength(), 2u);
    std::vector<int32_t> steps;
    for (std::size_t s = 0; s < 2; ++s)
        for (const auto& r : arp.getStep (s))
            steps.push_back (r.note);
    EXPECT_EQ (steps, (std::vector<int32_t> { 48, 52, 55, 60, 64, 67 }));
    ASSERT_EQ (arp.getBassStep().size(), 1u);
    // The bass step is a single note, 36, twelve below the lowest shifted note 48.
    EXPECT_EQ (arp.getBassStep()[0].note, 36);

    // Octave copies keep velocity and channel but are fresh records.
    const auto& copy = arp.getStep (1)[0];
    EXPECT_EQ (copy.velocity, 100);
    // Octave copies carry sequence 0, while notes taken from the held state carry a nonzero
    // sequence.
    EXPECT_EQ (copy.sequence, 0u);
    EXPECT_NE (arp.getStep (0)[0].sequence, 0u);
}

TEST (ArpeggiatorPattern, ShuffleModesDrawPermutations)
{
    NotesState held;
    hold (held, { 60, 62, 64, 65, 67, 69, 71, 72 });
    const std::vector<int32_t> ascending { 60, 62, 64, 65, 67, 69, 71, 72 };

    // Plays four full cycles, one step per trigger, and returns the notes of each cycle.
    auto playCycles = [&] (const char* mode) {
        Arpeggiator arp (ArpMode::table());
        // A fixed shuffle seed makes the permutations the same on every run.
        arp.seedShuffle (7);
        arp.modeIndex = indexOf (mode);
        arp.setInput (&held);
        arp.buildPattern();
        arp.restart();

        std::vector<std::vector<int32_t>> orders;
        std::vector<NoteEvent> log;
        float trigger[1] = { 1.0f };
        for (int c = 0; c < 4; ++c)
        {
            orders.emplace_back();
            for (int s = 0; s < 8; ++s)
            {
                arp.process (trigger, 1);
                log.clear();
                takeEvents (arp.output, 0, log);
                // at(0) makes a step with no note-on fail the test by throwing, rather than read
                // past the end.
                orders.back().push_back (noteOns (log).at (0).note);
            }
        }
        return orders;
    };

    const auto onceOrders = playCycles ("Random Once");
    for (const auto& order : onceOrders)
    {
        EXPECT_EQ (order, onceOrders[0]); // one shuffle until the next rebuild
        EXPECT_TRUE (std::is_permutation (order.begin(), order.end(), ascending.begin()));
    }

    const auto otherOrders = playCycles ("Random Other");
    int reshuffled = 0;
    for (std::size_t c = 0; c < otherOrders.size(); ++c)
    {
        EXPECT_TRUE (std::is_permutation (otherOrders[c].begin(), otherOrders[c].end(), ascending.begin()));
        reshuffled += c > 0 && otherOrders[c] != otherOrders[c - 1];
    }
    // Eight notes have 8! = 40320 orders, so the three changes between the four cycles are
    // expected every time.
    EXPECT_EQ (reshuffled, 3); // a fresh order every cycle (a repeat has odds 1 in 40320)
}

TEST (ArpeggiatorPattern, RebuildingAndPlayingAllocateNothing)
{
    NotesState held;
    hold (held, { 60, 62, 64, 65, 67, 69, 71, 72, 74, 76, 77, 79 });
    Arpeggiator arp (ArpMode::table());
    arp.setInput (&held);
    arp.prepare (1, 48000.0);
    std::vector<float> triggers (4096, 0.0f);
    // A trigger every 64 samples gives 64 triggers per 4096-sample call.
    for (std::size_t i = 0; i < triggers.size(); i += 64)
        triggers[i] = 1.0f;

    AllocationCounter counter;
    for (int32_t mode = 0; mode < (int32_t) ArpMode::table().size(); ++mode)
    {
        arp.modeIndex = mode;
        arp.octaves = Arpeggiator::maxOctaves + 3; // clamped
        // bounce alternates between modes, so that both of its settings are built inside the
        // counter's scope.
        arp.bounce = mode % 2 == 0;
        arp.buildPattern();
        arp.process (triggers.data(), triggers.size());
        arp.output.clearChanged();
    }
    EXPECT_EQ (counter.count(), 0u);
}
