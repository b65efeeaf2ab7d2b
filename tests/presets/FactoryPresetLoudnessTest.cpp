// Browsing the factory presets, one sound must not jump out at the musician or vanish under the
// last one. Each preset is played the way it is meant to be played (the table below: a bass low,
// a lead or pad in the middle, an arpeggio as a held chord, each held until its attack has opened)
// and its loudest momentary loudness must lie near one target. Effects and noises vary more by
// nature and get a wider band. The printed table is the measurement when voicing a preset.

#include "presets/FactoryContent.h"

#include "KernelRig.h"
#include "MomentaryLoudness.h"

#include "engine/dsp/RandomGenerator.h"
#include "engine/parameters/NimboParameterList.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <set>
#include <string>

namespace
{
constexpr double targetLoudness = -18.0; // LUFS, momentary, the stereo output
constexpr double band = 3.0;             // LU either side
constexpr double effectBand = 5.0;       // for presets in the "effect" or "noise" categories
constexpr int velocity = 100;

// How a preset is played: the notes held together (an arpeggiator preset plays them as its
// pattern) and for how long. The loudness is taken while they are held.
struct Playing
{
    const char* name;
    std::vector<int> notes;
    double seconds;
};

// The bass presets' oscillators sound an octave below the keys: their C3 is a bass line's C2.
const std::vector<int> bass { 48 };          // C3
const std::vector<int> middle { 60 };        // C4
const std::vector<int> chord { 48, 51, 55 }; // C minor from C3

const std::vector<Playing> playings {
    // FOUNDATIONS
    { "BELL PLUCK", middle, 1.0 },
    { "BRASS STAB", middle, 1.0 },
    { "ELECTRICITY", middle, 1.0 },
    { "GLASS KEYS", middle, 1.0 },
    { "HOLLOW PULSE", middle, 1.5 }, // a cycle of its pulse-width sweep
    { "MONO STRINGS", middle, 1.5 },
    { "NOISE SWEEP", middle, 4.0 },  // a whole filter sweep
    { "RAW SAW", middle, 1.0 },
    { "ROUND BASS", bass, 1.0 },
    { "SOFT FLUTE", middle, 1.0 },
    { "SQUARE ONE", middle, 1.0 },
    { "WHISTLER", middle, 1.0 },
    // LOW END
    { "ACID LINE", bass, 1.0 },
    { "DEEP PULSE", bass, 1.0 },
    { "DUSTY BASS", bass, 1.0 },
    { "FRETLESS", bass, 1.0 },
    { "GROWL", bass, 1.0 },
    { "OCTAVE JUMPER", bass, 2.0 },
    { "PICKED BASS", bass, 1.0 },
    { "REESE", bass, 3.5 }, // a cycle of its filter drift
    { "RUBBER BASS", bass, 1.0 },
    { "SUB FOUNDATION", bass, 1.0 },
    { "WOBBLE", bass, 2.0 },
    // ATMOSPHERE
    { "BREATHING CHOIR", middle, 2.5 },
    { "DARK DRONE", middle, 3.0 },
    { "GLASS PAD", middle, 2.0 },
    { "LASER", middle, 1.0 },
    { "RISER", middle, 8.0 }, // the whole rise
    { "SHIMMER", middle, 2.0 },
    { "SIREN", middle, 3.0 }, // a whole wail
    { "SLOW HORIZON", middle, 2.5 },
    { "UNDERWATER", middle, 3.0 },
    { "WARM PAD", middle, 2.0 },
    { "WIND", middle, 4.0 },
    // MOTION
    { "BUBBLE ARP", chord, 2.0 },
    { "CLOCKWORK", chord, 2.0 },
    { "FREE RUNNER", chord, 2.0 },
    { "PING PONG BASS", chord, 2.0 },
    { "RANDOM GLITTER", chord, 2.0 },
    { "SEQUENCE UP", chord, 2.0 },
    { "STEPPER", middle, 2.0 },
    { "TRANCE GATE", middle, 2.0 },
    { "TRIPLET RUN", chord, 2.0 },
    { "UP DOWN PLUCK", chord, 2.0 },
    { "WAH PULSE", middle, 2.0 },
};

const Playing* playingOf (const juce::String& name)
{
    const auto found = std::find_if (playings.begin(), playings.end(), [&] (const Playing& p) { return name == p.name; });
    return found != playings.end() ? &*found : nullptr;
}

float valueOf (const FactoryPresetValues& preset, int32_t index)
{
    for (const auto& [i, value] : preset.values)
        if (i == index)
            return value;
    return 0.0f;
}

// "C2", or "C3 chord" for several notes.
std::string describe (const std::vector<int>& notes)
{
    static const char* const names[] = { "C", "C#", "D", "D#", "E", "F", "F#", "G", "G#", "A", "A#", "B" };
    return names[notes[0] % 12] + std::to_string (notes[0] / 12 - 1) + (notes.size() > 1 ? " chord" : "");
}

bool isEffect (const FactoryPresetValues& preset)
{
    const auto& c = preset.categories;
    return std::find (c.begin(), c.end(), "effect") != c.end() || std::find (c.begin(), c.end(), "noise") != c.end();
}

// The preset's output while its notes are held (the first channel; the others are equal).
std::vector<float> play (const FactoryPresetValues& preset, const Playing& playing)
{
    RandomGenerator::seed (1);
    KernelRig rig (MomentaryLoudness::sampleRate);
    for (const auto& [index, value] : preset.values)
        rig.set (index, value);
    rig.render (512);

    for (const int note : playing.notes)
        rig.noteOn (note, velocity);
    return rig.render ((std::size_t) (playing.seconds * MomentaryLoudness::sampleRate));
}
} // namespace

TEST (FactoryPresetLoudness, EveryPresetPlaysNearOneLoudness)
{
    NimboParameterList parameters;
    const auto presets = listFactoryPresets (factoryPresetArchive(), parameters);
    ASSERT_GE (presets.size(), 40u);

    std::set<juce::String> names;
    for (const auto& preset : presets)
        names.insert (preset.name);
    for (const auto& playing : playings)
        EXPECT_EQ (names.count (playing.name), 1u) << playing.name << " is played here but is no factory preset";

    std::printf ("    %-11s %-16s %-9s %6s %10s %8s\n", "pack", "preset", "notes", "held", "loudness", "peak");
    for (const auto& preset : presets)
    {
        SCOPED_TRACE (preset.name.toStdString());
        ASSERT_TRUE (preset.error.isEmpty()) << preset.error;
        const auto* playing = playingOf (preset.name);
        ASSERT_NE (playing, nullptr) << "add to the table how this preset is meant to be played";

        // The loudest window must be able to lie after the attack.
        const double attack = valueOf (preset, ParameterIndex::AmpAttack) / 1000.0;
        EXPECT_GE (playing->seconds, attack + 0.4) << "held too briefly for its attack of " << attack << " s to open";

        const auto output = play (preset, *playing);
        const double loudness = MomentaryLoudness::maximum (output);
        float peak = 0.0f;
        for (const float x : output)
            peak = std::max (peak, std::abs (x));
        const double peakDecibels = 20.0 * std::log10 (std::max (peak, 1.0e-12f));

        std::printf ("    %-11s %-16s %-9s %5.1fs %6.1f LUFS %5.1f dBFS\n", preset.pack.toRawUTF8(), preset.name.toRawUTF8(),
                     describe (playing->notes).c_str(), playing->seconds, loudness, peakDecibels);

        const double allowed = isEffect (preset) ? effectBand : band;
        EXPECT_NEAR (loudness, targetLoudness, allowed) << "momentary loudness " << loudness << " LUFS";
        EXPECT_LT (peak, 1.0f) << "clips: " << peakDecibels << " dBFS";
    }
}
