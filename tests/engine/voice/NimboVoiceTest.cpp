#include "KernelRig.h"
#include "ToneFrequency.h"
#include "VoiceTestSupport.h"

#include "engine/parameters/NoteFrequency.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>

namespace P = ParameterIndex;

namespace
{
// A plain tone: band-limited triangle only, no filter, full sustain.
void plainTriangle (KernelRig& rig)
{
    rig.set (P::Osc1SquareGain, -90.0f);
    rig.set (P::Osc1TriangleGain, 0.0f);
    rig.set (P::FilterState, 0.0f);
    rig.set (P::AmpAttack, 0.0f);
    rig.set (P::AmpSustain, 1.0f);
}

double measuredFrequency (const std::vector<float>& x, double sampleRate)
{
    return toneFrequency (x.data(), (int) x.size(), sampleRate);
}

float destination (int table, const char* id) { return (float) destinationTable (table).indexOf (id); }
} // namespace

TEST (NimboVoice, AHeldNoteSoundsAtItsPitchAcrossTheKeyboardAndSampleRates)
{
    for (double rate : { 44100.0, 48000.0, 96000.0 })
    {
        for (int note : { 24, 36, 48, 60, 69, 84, 96, 108 })
        {
            KernelRig rig (rate);
            plainTriangle (rig);
            rig.noteOn (note);
            rig.render ((std::size_t) (0.05 * rate));
            const double f = measuredFrequency (rig.render ((std::size_t) rate), rate);
            const double expected = noteToFrequency ((float) note);
            EXPECT_NEAR (f / expected, 1.0, 0.001) << "note " << note << " at " << rate << " Hz";
        }
    }
}

TEST (NimboVoice, UnisonCopiesAreDetunedAndLevelledForEveryCount)
{
    const float offsets[] = { 0.0f, 0.5f, -0.5f, 0.25f, -0.25f, 1.0f / 6.0f, -1.0f / 6.0f }; // semitones at 100 %
    for (int count = 1; count <= 7; ++count)
    {
        EXPECT_NEAR (20.0f * std::log10 (NimboMonoSynth::unisonCompensation (count)), -3.0f - 1.5f * (float) (count - 1), 1e-4f);

        KernelRig rig;
        rig.set (P::UnisonVoiceCount, (float) count);
        rig.set (P::UnisonDetune, 100.0f);
        rig.noteOn (60);
        rig.render (64);
        for (int i = 0; i < count; ++i)
        {
            const float expected = noteToFrequency (60.0f + offsets[i]);
            EXPECT_NEAR (rig.voice().oscillator1Frequency (i)[10], expected, expected * 1e-5f) << count << " copies, copy " << i;
            EXPECT_NEAR (rig.voice().oscillator2Frequency (i)[10], expected, expected * 1e-5f) << count << " copies, copy " << i;
        }
    }
}

TEST (NimboVoice, AnOscillatorLeftOutOfUnisonPlaysOnceAtFullLevel)
{
    auto render = [] (float copies, float target) {
        KernelRig rig;
        plainTriangle (rig);
        rig.set (P::UnisonVoiceCount, copies);
        rig.set (P::UnisonTarget, target);
        rig.noteOn (57);
        return rig.render (2048);
    };
    const auto single = render (1.0f, 0.0f);
    const auto unisonOnOsc2 = render (7.0f, 2.0f); // oscillator 2 is silent at its default gain
    const float g = NimboMonoSynth::unisonCompensation (1);
    for (std::size_t i = 0; i < single.size(); i += 97)
        ASSERT_NEAR (unisonOnOsc2[i] * g, single[i], 1e-4f) << i;
}

TEST (NimboVoice, SettingsThatMustNotMatterChangeNothing)
{
    struct Case
    {
        const char* what;
        std::vector<std::pair<int32_t, float>> common, a, b;
    };
    const Case cases[] = {
        { "filter off: no drive, no saturation, no filter",
          { { P::FilterState, 0.0f }, { P::Osc1SawtoothGain, 0.0f } },
          {},
          { { P::PreFilterDrive, 36.0f }, { P::FilterCutoff, 40.0f }, { P::FilterResonance, 24.0f }, { P::FilterType, 2.0f }, { P::DoubleFilter, 1.0f } } },
        { "FM routed to oscillator 2 at amount 0",
          { { P::Osc2Gain, 0.0f }, { P::Osc2Waveform, 0.5f }, { P::FmAmount, 0.0f } },
          { { P::FmDestination, 1.0f } },
          { { P::FmDestination, 2.0f } } },
    };

    for (const auto& c : cases)
    {
        auto render = [&] (const std::vector<std::pair<int32_t, float>>& extra) {
            KernelRig rig;
            for (const auto& [index, value] : c.common)
                rig.set (index, value);
            for (const auto& [index, value] : extra)
                rig.set (index, value);
            rig.noteOn (45);
            auto out = rig.render (4000);
            if (c.a.empty())
            {
                // With the filter off the voice's output is its oscillator mix times its envelope.
                for (std::size_t i = 0; i < 512; ++i)
                    EXPECT_EQ (rig.kernel.synth->voiceBuffer[i], rig.voice().oscillatorMix()[i] * rig.voice().amplitudeEnvelope()[i]);
            }
            return out;
        };
        EXPECT_EQ (render (c.a), render (c.b)) << c.what;
    }
}

// A waveform at its gain's minimum (-90 dB), FM at amount 0 and the noise at -90 dB are not
// computed while they stay there; their phases (and the noise) move on, so that once they come
// in the voice plays exactly what it plays had they been heard all along.
TEST (NimboVoice, SourcesThatAreNotHeardComeInAsIfTheyHadPlayedAllAlong)
{
    const struct
    {
        const char* what;
        int32_t index;
        float off, on;
    } cases[] = { { "oscillator 2", P::Osc2Gain, -90.0f, -6.0f },
                  { "triangle", P::Osc1TriangleGain, -90.0f, -3.0f },
                  { "noise", P::Osc1NoiseGain, -90.0f, -20.0f },
                  { "FM", P::FmAmount, 0.0f, 40.0f } };

    for (const auto& c : cases)
    {
        KernelRig always, later;
        for (auto* rig : { &always, &later })
        {
            // No filter: nothing else remembers the time before the source came in.
            rig->set (P::FilterState, 0.0f);
            rig->set (P::AmpAttack, 0.0f);
            rig->set (P::AmpSustain, 1.0f);
            rig->set (P::UnisonVoiceCount, 3.0f);
            rig->set (P::Osc2Waveform, 0.4f);
            rig->set (P::Osc2Gain, -6.0f);
            rig->set (P::FmDestination, 0.0f);
            rig->set (P::FmAmount, 20.0f);
        }
        always.set (c.index, c.on);
        later.set (c.index, c.off);
        always.noteOn (57);
        later.noteOn (57);
        always.render (3001, 256);
        later.render (3001, 256);

        later.set (c.index, c.on);
        const auto expected = always.render (2000, 256);
        const auto actual = later.render (2000, 256);
        EXPECT_EQ (actual, expected) << c.what;
        EXPECT_GT (*std::max_element (actual.begin(), actual.end()), 0.05f) << c.what;
    }
}

TEST (NimboVoice, EveryOscillatorAtItsMinimumIsSilence)
{
    KernelRig rig;
    rig.set (P::Osc1SquareGain, -90.0f); // the others are at -90 dB already
    rig.noteOn (60);
    for (float x : rig.render (20000))
        ASSERT_EQ (x, 0.0f);
}

// The vibrato is computed only while a voice takes it, but runs on in time: when the mod wheel
// brings it in, it is where it would have been.
TEST (NimboVoice, TheVibratoComesInInStep)
{
    KernelRig rig;
    rig.noteOn (60);
    rig.render (10015, 500);
    rig.midi (0xB0, 1, 127); // mod wheel: full vibrato, on the grid where controllers take effect
    rig.render (500, 500);
    const double samplesBefore = 1.0 + 10015.0; // the rig renders one sample when it is made
    const double expected = std::cos (6.283185307179586 * 8.0 * samplesBefore / 48000.0); // "VibratoSpeed" 8 Hz
    EXPECT_NEAR (rig.kernel.synth->vibratoBuffer[0], expected, 1e-4);
    EXPECT_NE (rig.kernel.synth->vibratoBuffer[499], rig.kernel.synth->vibratoBuffer[0]);
}

TEST (NimboVoice, ANoteAfterTheVoiceFellSilentStartsFromResetPhasesWhereverTheBlockBegins)
{
    // Two identical notes, the second after the first has died away, inside one host block and
    // across blocks: the second starts exactly like the first.
    for (std::size_t block : { 4096u, 64u })
    {
        KernelRig rig;
        plainTriangle (rig);
        rig.set (P::Osc1SawtoothGain, -12.0f);
        rig.set (P::AmpRelease, 5.0f);
        auto& voice = rig.voice();
        voice.addNote (record (50, 100, 0, 1));
        voice.addNote (record (50, 0, 1000, 1));
        voice.addNote (record (50, 100, 2500, 2));
        voice.addNote (record (50, 0, 3500, 2));
        const auto out = rig.render (4096, block);

        for (std::size_t i = 0; i < 1000; ++i)
            ASSERT_NEAR (out[2500 + i], out[i], 1e-4f) << "block " << block << ", sample " << i; // the noise runs on at -90 dB
        for (std::size_t i = 1400; i < 2500; ++i)
            ASSERT_EQ (out[i], 0.0f) << "block " << block << ", sample " << i;
    }
}

TEST (NimboVoice, SilenceAfterAReleaseHoldsNoSubnormalsAndTheVoiceRests)
{
    KernelRig rig (44100.0);
    rig.set (P::Osc1SawtoothGain, 0.0f);
    rig.set (P::FilterResonance, 24.0f);
    rig.set (P::FilterCutoff, 300.0f);
    rig.set (P::DoubleFilter, 1.0f);
    rig.set (P::AmpRelease, 50.0f);
    rig.noteOn (36);
    rig.render (44100);
    rig.noteOff (36);
    const auto tail = rig.render (5 * 44100);

    auto normalOrZero = [] (float x) { return std::fpclassify (x) != FP_SUBNORMAL; };
    EXPECT_FALSE (rig.voice().active);
    for (float x : tail)
        ASSERT_TRUE (normalOrZero (x));
    auto& filter = rig.voice().filterStage;
    for (int stage = 0; stage < 2; ++stage)
    {
        EXPECT_TRUE (normalOrZero (filter.mainFilter.stateFor (0, stage).ic1));
        EXPECT_TRUE (normalOrZero (filter.mainFilter.stateFor (0, stage).ic2));
    }
    EXPECT_TRUE (normalOrZero (filter.smoothingFilter.stateFor (0, 0).z1));
    EXPECT_TRUE (normalOrZero (filter.smoothingFilter.stateFor (0, 0).z2));
    for (std::size_t i = 0; i < 512; ++i)
    {
        ASSERT_TRUE (normalOrZero (rig.voice().lfoBuffer[i]));
        ASSERT_TRUE (normalOrZero (rig.voice().modEnvelopeBuffer[i]));
    }
}

TEST (NimboVoice, ModulationReachesItsDestinationInTheDestinationsOwnTerms)
{
    struct Case
    {
        const char* id;
        float amount;
        uint8_t wheel;
        int32_t parameter; // -1: the pitch
        float expected;
    };
    const Case cases[] = {
        { "Osc1Fine", 100.0f, 127, P::Osc1Fine, 0.5f },     // +1 semitone, held to the range
        { "Osc1Octave", 100.0f, 76, P::Osc1Octave, 2.0f },  // +2.39, rounded to whole octaves
        { "FilterCutoff", 100.0f, 127, P::FilterCutoff, frequencyToNote (20000.0f) }, // the whole range
        { "Pitch", -100.0f, 127, -1, 48.0f },               // a full wheel lowers the pitch an octave
    };

    for (const auto& c : cases)
    {
        KernelRig rig;
        rig.set (P::ModWheelDestination1, destination (2, c.id));
        rig.set (P::ModWheelAmount1, c.amount);
        rig.midi (0xB0, 1, c.wheel);
        rig.noteOn (60);
        rig.render (2048);
        const float* value = c.parameter < 0 ? rig.voice().output.pitch.get() : rig.kernel.parameterBuffers.getBuffer (0, (uint64_t) c.parameter);
        EXPECT_NEAR (value[100], c.expected, 1e-3f) << c.id;
    }

    // The LFO cannot reach its own rate; the envelope can, within the block it runs in.
    EXPECT_EQ (destination (0, "LfoFreeRate"), 0.0f);
    KernelRig rig;
    rig.set (P::EnvelopeDestination2, destination (1, "LfoFreeRate"));
    rig.set (P::EnvelopeAmount2, 100.0f);
    rig.set (P::EnvelopeAttack, 0.0f);
    rig.set (P::EnvelopeSustain, 1.0f);
    rig.noteOn (60);
    rig.render (512);
    EXPECT_FLOAT_EQ (rig.kernel.parameterBuffers.getBuffer (0, P::LfoFreeRate)[100], 40.0f);
}

TEST (NimboVoice, OutputStaysFiniteForEveryParameterAtItsMinimumMaximumAndDefault)
{
    const NimboParameterList table;
    auto play = [] (KernelRig& rig) {
        rig.midi (0xB0, 1, 127);
        rig.midi (0xB0, 74, 127);
        rig.midi (0xD0, 127, 0);
        rig.noteOn (60, 127);
        rig.noteOn (96, 1);
    };
    auto expectFinite = [] (const std::vector<float>& out, const std::string& what) {
        for (std::size_t i = 0; i < out.size(); ++i)
            ASSERT_TRUE (std::isfinite (out[i]) && std::fabs (out[i]) < 100.0f) << what << ", sample " << i << ": " << out[i];
    };

    for (const auto* p : table.parameters)
    {
        KernelRig rig;
        play (rig);
        for (float value : { p->minimum, p->maximum, p->defaultValue })
        {
            rig.set (p->index, value);
            expectFinite (rig.render (3000, 512), p->id + " = " + std::to_string (value));
        }
    }

    for (bool maximum : { false, true })
    {
        KernelRig rig;
        for (const auto* p : table.parameters)
            rig.set (p->index, maximum ? p->maximum : p->minimum);
        play (rig);
        expectFinite (rig.render (8000, 512), maximum ? "everything at its maximum" : "everything at its minimum");
    }
}

TEST (NimboVoice, FastCutoffSweepsIntoTheTopOfTheRangeDoNotRingNearNyquist)
{
    // Short notes whose filter envelope throws a resonant low-pass from 200 Hz to the top of its
    // range and back: the coefficients must follow closely enough that the filter does not ring.
    KernelRig rig (48000.0, 1);
    plainTriangle (rig); // almost nothing of its own above 18 kHz
    rig.set (P::FilterState, 1.0f);
    rig.set (P::AmpRelease, 30.0f);
    rig.set (P::FilterCutoff, 200.0f);
    rig.set (P::FilterResonance, 6.0f);
    rig.set (P::EnvelopeDestination1, destination (1, "FilterCutoff"));
    rig.set (P::EnvelopeAmount1, 100.0f);
    rig.set (P::EnvelopeAttack, 1.0f);
    rig.set (P::EnvelopeDecay, 60.0f);
    rig.set (P::EnvelopeSustain, 0.0f);

    std::vector<float> out;
    for (int note = 0; note < 12; ++note)
    {
        rig.noteOn (36 + (note % 3) * 7);
        const auto on = rig.render (4800, 256);
        rig.noteOff (36 + (note % 3) * 7);
        const auto off = rig.render (2400, 256);
        out.insert (out.end(), on.begin(), on.end());
        out.insert (out.end(), off.begin(), off.end());
    }

    // What is left above 18 kHz after two high-pass sections.
    BiquadCoefficients highPass;
    highPass.sampleRate = 48000.0f;
    highPass.compute (18000.0f, -3.0f, 0.0f, BiquadCoefficients::highPass);
    auto high = out;
    for (int pass = 0; pass < 2; ++pass)
    {
        double z1 = 0.0, z2 = 0.0;
        for (auto& x : high)
        {
            const double y = highPass.b0 * x + z1;
            z1 = highPass.b1 * x - highPass.a1 * y + z2;
            z2 = highPass.b2 * x - highPass.a2 * y;
            x = (float) y;
        }
    }

    float peak = 0.0f, highPeak = 0.0f;
    for (std::size_t i = 0; i < out.size(); ++i)
    {
        peak = std::max (peak, std::fabs (out[i]));
        highPeak = std::max (highPeak, std::fabs (high[i]));
    }
    ASSERT_GT (peak, 0.05f);
    EXPECT_LT (highPeak, 0.05f * peak);
}
