// A host's panic and stop: all notes off (123), reset all controllers (121) and all sound off
// (120) in the rendered output, each at a sample inside a host block, with one-sample and
// 512-sample blocks, on channel 1 and on the channels of an MPE controller.

#include "HostRender.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>

namespace P = ParameterIndex;

namespace
{
constexpr double rate = 48000.0;
// Inside a 512-sample block, on the 32-sample grid where the controllers it stands for take effect
// (counted from the rig's first sample, one before the render's).
constexpr uint64_t message = 512 * 30 + 223;
constexpr uint64_t later = 512 * 40 + 100;
constexpr std::size_t length = 512 * 70;
constexpr std::size_t blockSizes[] = { 1, 512 };

std::vector<TimedMidi> merged (std::vector<TimedMidi> a, const std::vector<TimedMidi>& b)
{
    a.insert (a.end(), b.begin(), b.end());
    std::stable_sort (a.begin(), a.end(), [] (const TimedMidi& x, const TimedMidi& y) { return x.sample < y.sample; });
    return a;
}

std::vector<float> render (const std::vector<TimedMidi>& midi, bool arpeggiator, std::size_t block)
{
    KernelRig rig (rate);
    rig.set (P::AmpRelease, 100.0f);
    rig.set (P::ArpeggiatorState, arpeggiator ? 1.0f : 0.0f);
    rig.set (P::ArpeggiatorFreeRate, 60.0f);
    return renderAsHost (rig, midi, length, block);
}

// The first sample at which two renders differ, or -1.
long firstDifference (const std::vector<float>& a, const std::vector<float>& b, std::size_t length)
{
    const auto at = std::mismatch (a.begin(), a.begin() + (long) length, b.begin());
    return at.first == a.begin() + (long) length ? -1 : (long) (at.first - a.begin());
}

float peak (const std::vector<float>& x, std::size_t from, std::size_t to)
{
    float p = 0.0f;
    for (std::size_t i = from; i < std::min (to, x.size()); ++i)
        p = std::max (p, std::fabs (x[i]));
    return p;
}

uint8_t on (int channel) { return (uint8_t) (0x90 | channel); }
uint8_t off (int channel) { return (uint8_t) (0x80 | channel); }
uint8_t cc (int channel) { return (uint8_t) (0xB0 | channel); }

const std::vector<TimedMidi> chord { { 0, { 0x90, 60, 100 } }, { 0, { 0x90, 64, 100 } }, { 0, { 0x90, 67, 100 } } };

// MPE: every note on a channel of its own.
const std::vector<TimedMidi> mpeNotes { { 0, { on (1), 60, 100 } }, { 4800, { on (2), 64, 100 } } };
} // namespace

TEST (ChannelModeMessages, AllNotesOffAndResetAllControllersActAsTheMessagesTheyStandFor)
{
    const struct
    {
        const char* name;
        bool arpeggiator;
        std::vector<TimedMidi> played, sent, sameAs;
        uint64_t soundsUntil; // the voice is still heard up to here after the message
    } cases[] = {
        { "all notes off, channel 1", false, { { 0, { 0x90, 60, 100 } }, { 4800, { 0x90, 64, 90 } } },
          { { message, { 0xB0, 123, 0 } } }, { { message, { 0x80, 60, 0 } }, { message, { 0x80, 64, 0 } } }, message + 2400 },
        { "all notes off, one MPE channel at a time (the other note sounds on)", false, mpeNotes,
          { { message, { cc (2), 123, 0 } }, { later, { cc (1), 123, 0 } } },
          { { message, { off (2), 64, 0 } }, { later, { off (1), 60, 0 } } }, later },
        { "all notes off under the sustain pedal, then the pedal comes up", false,
          { { 0, { 0xB0, 64, 127 } }, { 100, { on (3), 62, 100 } }, { later, { 0xB0, 64, 0 } } },
          { { message, { cc (3), 123, 127 } } }, { { message, { off (3), 62, 0 } } }, later },
        { "reset all controllers, channel 1", false,
          { { 0, { 0xB0, 64, 127 } }, { 0, { 0x90, 60, 100 } }, { 0, { 0xE0, 0, 127 } }, { 0, { 0xB0, 1, 127 } },
            { 0, { 0xD0, 100, 0 } }, { 0, { 0xB0, 74, 127 } }, { 2400, { 0x80, 60, 0 } } },
          { { message, { 0xB0, 121, 0 } } },
          { { message, { 0xB0, 64, 0 } }, { message, { 0xE0, 0, 64 } }, { message, { 0xB0, 1, 0 } }, { message, { 0xD0, 0, 0 } }, { message, { 0xB0, 74, 0 } } },
          message + 2400 },
        { "reset all controllers, MPE channel (pedal and wheel on the master channel)", false,
          { { 0, { 0xB0, 64, 127 } }, { 0, { 0xB0, 1, 127 } }, { 0, { on (5), 60, 100 } }, { 0, { 0xE5, 0, 80 } },
            { 0, { 0xD5, 100, 0 } }, { 0, { cc (5), 74, 127 } }, { 2400, { off (5), 60, 0 } } },
          { { message, { cc (5), 121, 0 } } },
          { { message, { 0xB0, 64, 0 } }, { message, { 0xE5, 0, 64 } }, { message, { 0xB0, 1, 0 } }, { message, { 0xD5, 0, 0 } }, { message, { cc (5), 74, 0 } } },
          message + 2400 },
    };

    for (const auto& c : cases)
    {
        for (std::size_t block : blockSizes)
        {
            const auto out = render (merged (c.played, c.sent), c.arpeggiator, block);
            EXPECT_EQ (firstDifference (out, render (merged (c.played, c.sameAs), c.arpeggiator, block), length), -1)
                << c.name << ", block " << block;
            EXPECT_GT (peak (out, message - 2400, message), 0.05f) << c.name << ": sounding before";
            EXPECT_GT (peak (out, c.soundsUntil - 2400, c.soundsUntil), 0.01f) << c.name << ": the release, or the note still held";
            EXPECT_EQ (peak (out, length - 4800, length), 0.0f) << c.name << ": silent once released, block " << block;
        }
    }
}

TEST (ChannelModeMessages, AllSoundOffSilencesFromItsSampleAndTheInstrumentPlaysOn)
{
    const struct
    {
        const char* name;
        bool arpeggiator;
        std::vector<TimedMidi> played;
        uint8_t channel;
    } cases[] = {
        { "channel 1, pedal down", false, { { 0, { 0xB0, 64, 127 } }, { 0, { 0x90, 60, 100 } }, { 2400, { 0x80, 60, 0 } } }, 0 },
        { "MPE channels", false, mpeNotes, 2 },
        { "arpeggiator", true, chord, 0 },
    };

    for (const auto& c : cases)
    {
        for (std::size_t block : blockSizes)
        {
            const auto playing = render (c.played, c.arpeggiator, block);
            const auto out = render (merged (c.played, { { message, { cc (c.channel), 120, 0 } }, { later, { on (c.channel), 72, 100 } } }),
                                     c.arpeggiator, block);
            EXPECT_EQ (firstDifference (out, playing, message), -1) << c.name << ", block " << block;
            EXPECT_GT (peak (out, message - 2400, message), 0.05f) << c.name;
            EXPECT_EQ (peak (out, message, later), 0.0f) << c.name << ": silent from the message's sample, block " << block;
            EXPECT_GT (peak (out, later, later + 2400), 0.05f) << c.name << ": a new note plays";
        }
    }
}

TEST (ChannelModeMessages, AfterAllSoundOffTheArpeggiatorStartsAfreshWithNoLateNoteOff)
{
    // Steps every 2880 samples, each note held for 1440. All sound off comes 10 samples into a
    // step. The next chord starts its pattern at once, as after any silence; the old step's
    // note-off, had the arpeggiator kept it, would fall 1430 samples later, inside that step.
    KernelRig rig (rate);
    rig.set (P::ArpeggiatorState, 1.0f);
    rig.set (P::ArpeggiatorFreeRate, 60.0f);
    rig.noteOn (60);
    rig.render (2880 + 10);
    rig.midi (0xB0, 120, 0);
    rig.noteOn (72);
    rig.render (1435, 1435);
    EXPECT_EQ (rig.voice().currentNote.note, 72);
    EXPECT_EQ (rig.voice().output.gate.value, 1.0f);
    rig.render (10, 10);
    EXPECT_EQ (rig.voice().output.gate.value, 0.0f) << "the step ends at its own gate time";
}

TEST (ChannelModeMessages, AllNotesOffEndsTheArpeggiatorsStepAtOnce)
{
    // Steps every 2880 samples, each note held for 1440; the chord is let go 10 samples into a
    // step. Its note-offs leave the step to its gate; all notes off ends it on its own sample.
    for (const bool allNotesOff : { false, true })
    {
        KernelRig rig (rate);
        rig.set (P::ArpeggiatorState, 1.0f);
        rig.set (P::ArpeggiatorFreeRate, 60.0f);
        for (int note : { 60, 64, 67 })
            rig.noteOn (note);
        rig.render (2880 + 10);
        ASSERT_EQ (rig.voice().output.gate.value, 1.0f);

        if (allNotesOff)
            rig.midi (0xB0, 123, 0);
        else
            for (int note : { 60, 64, 67 })
                rig.noteOff (note);
        rig.render (1, 1);
        EXPECT_EQ (rig.voice().output.gate.buffer[0], allNotesOff ? 0.0f : 1.0f) << (allNotesOff ? "all notes off" : "note-offs");
        rig.render (1440);
        EXPECT_EQ (rig.voice().output.gate.value, 0.0f);
    }
}
