// Notes as a musician hears them in a host's timeline: the tempo-locked arpeggiator while the host
// starts, stops, locates and loops (blocks cut at the loop's end or run on through it), a chord
// changed or let go on a grid line, the sustain pedal let go between two block boundaries, and a
// note struck again on another MPE channel. A short, fully sustained envelope makes every gate
// show in the output.

#include "HostRender.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <string>

namespace P = ParameterIndex;

namespace
{
constexpr double rate = 48000.0;
constexpr int64_t quarter = 24000; // samples at 120 BPM
constexpr int C4 = 60, D4 = 62, E4 = 64, F4 = 65, G4 = 67, A4 = 69, B4 = 71;

// Over [from, to) the gate is open at `note` and the output sounds; a note of -1 is silence.
struct Span
{
    int note;
    int64_t from, to;
};

// Steps starting on the given samples, playing `notes` in turn, each for `gate` samples or until
// the next starts: a full gate joins them without a gap.
std::vector<Span> steps (const std::vector<int64_t>& starts, const std::vector<int>& notes, int64_t gate)
{
    std::vector<Span> spans;
    for (std::size_t k = 0; k < starts.size(); ++k)
    {
        const int64_t end = k + 1 < starts.size() ? std::min (starts[k] + gate, starts[k + 1]) : starts[k] + gate;
        spans.push_back ({ notes[k % notes.size()], starts[k], end });
    }
    return spans;
}

std::vector<Span> operator+ (std::vector<Span> a, const std::vector<Span>& b)
{
    a.insert (a.end(), b.begin(), b.end());
    return a;
}

// `count` step starts, `every` samples apart from `first`, in each of `passes` passes of `pass`.
std::vector<int64_t> grid (int64_t first, int64_t every, int count, int passes = 1, int64_t pass = 0)
{
    std::vector<int64_t> starts;
    for (int p = 0; p < passes; ++p)
        for (int k = 0; k < count; ++k)
            starts.push_back (p * pass + first + k * every);
    return starts;
}

std::vector<int64_t> operator+ (std::vector<int64_t> a, const std::vector<int64_t>& b)
{
    a.insert (a.end(), b.begin(), b.end());
    return a;
}

TimedMidi on (int64_t at, int note, int channel = 0) { return { (uint64_t) at, { (uint8_t) (0x90 | channel), (uint8_t) note, 100 } }; }
TimedMidi off (int64_t at, int note, int channel = 0) { return { (uint64_t) at, { (uint8_t) (0x80 | channel), (uint8_t) note, 0 } }; }
TimedMidi pedal (int64_t at, bool down) { return { (uint64_t) at, { 0xB0, 64, (uint8_t) (down ? 127 : 0) } }; }

// A chord struck at `from`, and let go at `to` when given. A quantised clip ends a chord on the
// sample where the next begins.
std::vector<TimedMidi> chord (std::initializer_list<int> notes, int64_t from = 0, int64_t to = -1)
{
    std::vector<TimedMidi> midi;
    for (int n : notes)
        midi.push_back (on (from, n));
    if (to >= 0)
        for (int n : notes)
            midi.push_back (off (to, n));
    return midi;
}

std::vector<TimedMidi> chordAtZero (std::initializer_list<int> notes) { return chord (notes); }

std::vector<TimedMidi> operator+ (std::vector<TimedMidi> a, const std::vector<TimedMidi>& b)
{
    a.insert (a.end(), b.begin(), b.end());
    std::stable_sort (a.begin(), a.end(), [] (const TimedMidi& x, const TimedMidi& y) { return x.sample < y.sample; });
    return a;
}

float syncRateValue (KernelRig& rig, const std::string& text)
{
    const auto& p = *rig.kernel.getParameterList().getParameter (P::ArpeggiatorSyncRate);
    for (float v = p.minimum; v <= p.maximum; v += 1.0f)
        if (p.getText (v) == text)
            return v;
    ADD_FAILURE() << "no sync rate " << text;
    return 0.0f;
}

// The render's last sample may already start the next step, so a span ends before it.
void expectHeard (const HostTrace& trace, const Span& span, int64_t length)
{
    SCOPED_TRACE ("note " + std::to_string (span.note) + " over " + std::to_string (span.from) + " .. " + std::to_string (span.to));
    const int64_t to = std::min (span.to, length - 1);
    ASSERT_LT (span.from, to);
    float loudest = 0.0f;
    for (int64_t i = span.from; i < to; ++i)
    {
        loudest = std::max (loudest, std::fabs (trace.out[(std::size_t) i]));
        ASSERT_EQ (trace.gate[(std::size_t) i], span.note < 0 ? 0.0f : 1.0f) << "sample " << i;
        if (span.note >= 0)
        {
            ASSERT_NEAR (trace.pitch[(std::size_t) i], (float) span.note, 1.0e-3f) << "sample " << i;
        }
    }
    if (span.note < 0)
        EXPECT_LT (loudest, 1.0e-6f);
    else
        EXPECT_GT (loudest, 0.05f);
}

struct Case
{
    std::string name;
    const char* syncRate; // empty: the arpeggiator stays off
    float gate;
    HostClock clock;
    std::vector<TimedMidi> midi;
    int64_t length;
    std::vector<Span> heard;
};

HostClock host (int blockSize = 512, double tempo = 120.0)
{
    HostClock clock;
    clock.sampleRate = rate;
    clock.blockSize = blockSize;
    clock.tempo = tempo;
    return clock;
}

// At 110 BPM a 1/16 step lasts 72000 / 11 samples: step k starts on the first sample on or past
// its grid line, ceil (72000 k / 11).
std::vector<int64_t> stepsAt110 (int count)
{
    std::vector<int64_t> starts;
    for (int64_t k = 0; k < count; ++k)
        starts.push_back ((72000 * k + 10) / 11);
    return starts;
}

// A 7/8 bar looped with blocks of 64 that run on through the jump: the third pass starts on a
// block boundary, which the host reports at the loop's end.
HostClock sevenEightLoop()
{
    auto clock = host (64);
    clock.numerator = 7.0;
    clock.denominator = 8;
    clock.loopEnd = 3.5;
    clock.splitsAtLoopEnd = false;
    clock.reportsLoopEndAtJump = true;
    return clock;
}

HostClock oneBarLoop (bool splits, int blockSize)
{
    auto clock = host (blockSize);
    clock.loopEnd = 4.0;
    clock.splitsAtLoopEnd = splits;
    return clock;
}

HostClock withCue (HostClock clock, HostClock::Cue cue)
{
    clock.cues.push_back (cue);
    return clock;
}

HostClock stopped()
{
    auto clock = host();
    clock.playing = false;
    return clock;
}

// A 100 ms C4 held on by the pedal, which is let go at 575.3 ms.
Case pedalLetGo (int blockSize)
{
    const int64_t letGo = 27614;
    return { "the pedal let go between block boundaries, blocks of " + std::to_string (blockSize), "", 0.0f, host (blockSize),
             { on (0, C4), pedal (0, true), off (4800, C4), pedal (letGo, false) }, 40000, { { C4, 1, letGo }, { -1, letGo + 960, 40000 } } };
}
} // namespace

TEST (HostTimelineNotes, EachReleaseEndsOnlyItsOwnNoteAndEveryPassOfALoopPlaysTheSameSteps)
{
    const int64_t bar = 4 * quarter;
    const Case cases[] = {
        // Each locked step fires on the first sample on or past its grid line, and a full gate
        // ends where the next step starts, also where a step is not a whole number of samples.
        { "a full gate, 1/8, a chord held from the start", "1/8", 100.0f, host(), chordAtZero ({ C4, E4, G4 }), 6 * quarter / 2,
          steps (grid (0, quarter / 2, 6), { C4, E4, G4 }, quarter / 2) },
        { "a full gate, 1/16 at 110 BPM", "1/16", 100.0f, host (512, 110.0), chordAtZero ({ C4, E4, G4 }), 72000,
          steps (stepsAt110 (11), { C4, E4, G4 }, 6546) },
        // A quantised clip: the chord changed exactly on beat 2 plays the new chord's first note
        // there, and the chord let go on beat 4 plays nothing more.
        { "a chord changed on a grid line and let go on one", "1/16", 50.0f, host(),
          chord ({ C4, E4, G4 }, 0, 2 * quarter) + chord ({ D4, F4, A4 }, 2 * quarter, 4 * quarter), 5 * quarter,
          steps (grid (0, 6000, 8), { C4, E4, G4 }, 3000) + steps (grid (2 * quarter, 6000, 8), { D4, F4, A4 }, 3000)
              + std::vector<Span> { { -1, 4 * quarter, 5 * quarter } } },
        { "the same, with the new chord sent before the old one's note-offs", "1/16", 50.0f, host(),
          chord ({ D4, F4, A4 }, 2 * quarter, 4 * quarter) + chord ({ C4, E4, G4 }, 0, 2 * quarter), 5 * quarter,
          steps (grid (0, 6000, 8), { C4, E4, G4 }, 3000) + steps (grid (2 * quarter, 6000, 8), { D4, F4, A4 }, 3000)
              + std::vector<Span> { { -1, 4 * quarter, 5 * quarter } } },
        { "a chord let go on a grid line", "1/16", 50.0f, host(), chord ({ C4, E4, G4 }, 0, 2 * quarter), 3 * quarter,
          steps (grid (0, 6000, 8), { C4, E4, G4 }, 3000) + std::vector<Span> { { -1, 2 * quarter, 3 * quarter } } },
        // The host reports the block that starts the third pass at the loop's end: the loop's first
        // step fires there once, with no blip of the step after the end.
        { "1/8 over a 7/8 loop, a block reported at the loop's end", "1/8", 50.0f, sevenEightLoop(), chordAtZero ({ C4, E4, G4 }),
          3 * 7 * quarter / 2, steps (grid (0, quarter / 2, 7, 3, 7 * quarter / 2), { C4, E4, G4 }, quarter / 4) },
        // The last step before the jump rings on into the next pass, where the first step starts.
        { "3/16 over a one-bar loop", "3/16", 50.0f, oneBarLoop (true, 512), chordAtZero ({ C4, E4, G4 }), 3 * bar,
          steps (grid (0, 3 * quarter / 4, 6, 3, bar), { C4, E4, G4 }, 3 * quarter / 8) },
        // The loop's end lies on the grid, and the host never plays it.
        { "1/16 over a one-bar loop, blocks cut at its end", "1/16", 50.0f, oneBarLoop (true, 512), chordAtZero ({ C4, E4, G4, B4 }), 3 * bar,
          steps (grid (0, quarter / 4, 16, 3, bar), { C4, E4, G4, B4 }, quarter / 8) },
        // 1300-sample blocks: the block after the first jump starts within its first grid tick.
        { "1/16 over a one-bar loop, blocks run on through its end", "1/16", 50.0f, oneBarLoop (false, 1300), chordAtZero ({ C4, E4, G4, B4 }),
          3 * bar, steps (grid (0, quarter / 4, 16, 3, bar), { C4, E4, G4, B4 }, quarter / 8) },
        // Free-running while stopped (125 ms steps), then locked to the grid from the start.
        { "play pressed with the keys held", "1/16", 100.0f, withCue (stopped(), { 15000, true, 4.0 }), chordAtZero ({ C4, E4, G4 }), 51000,
          steps (grid (0, 6000, 3) + grid (15000, 6000, 6), { C4, E4, G4 }, 6000) },
        { "a locate onto a grid line", "1/16", 100.0f, withCue (host(), { 32000, true, 8.0 }), chordAtZero ({ C4, E4, G4 }), 68000,
          steps (grid (0, 6000, 6) + grid (32000, 6000, 6), { C4, E4, G4 }, 6000) },
        // Stopped, the clock runs free from the stop on.
        { "a stop with the keys held", "1/16", 100.0f, withCue (host(), { 33000, false, 33000.0 / quarter }), chordAtZero ({ C4, E4, G4 }), 69000,
          steps (grid (0, 6000, 6) + grid (33000, 6000, 6), { C4, E4, G4 }, 6000) },
        // MPE: a row's note struck again on the next channel before the first is let go.
        { "the same note on a second channel outlives the first's note-off", "", 0.0f, host(),
          { on (0, C4, 1), on (19200, C4, 2), off (24000, C4, 1), off (72000, C4, 2) }, 96000,
          { { C4, 1, 71998 }, { -1, 72960, 96000 } } },
        { "a note-off on a channel that holds no record of the note still ends it", "", 0.0f, host(), { on (0, C4, 1), off (24000, C4, 0) },
          48000, { { C4, 1, 23998 }, { -1, 24960, 48000 } } },
        // The pedal holds a short note until it is let go, on its own sample whatever the blocks.
        pedalLetGo (1), pedalLetGo (64), pedalLetGo (512), pedalLetGo (4096),
    };

    for (const auto& c : cases)
    {
        SCOPED_TRACE (c.name);
        KernelRig rig (rate);
        for (const auto& [index, value] :
             { std::pair { P::AmpAttack, 1.0f }, { P::AmpDecay, 0.0f }, { P::AmpSustain, 1.0f }, { P::AmpRelease, 5.0f } })
            rig.set (index, value);
        if (*c.syncRate != 0)
        {
            rig.set (P::ArpeggiatorState, 1.0f);
            rig.set (P::ArpeggiatorSyncMode, 2.0f);
            rig.set (P::ArpeggiatorSyncRate, syncRateValue (rig, c.syncRate));
            rig.set (P::ArpeggiatorGate, c.gate);
        }

        const auto trace = renderTimeline (rig, planHostBlocks (c.clock, c.length), c.midi);
        ASSERT_EQ ((int64_t) trace.out.size(), c.length);

        for (const auto& span : c.heard)
            expectHeard (trace, span, c.length);
    }
}
