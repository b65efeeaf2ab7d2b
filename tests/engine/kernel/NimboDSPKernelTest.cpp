#include "HostRender.h"

#include "AllocationCounter.h"
#include "engine/dsp/RandomGenerator.h"
#include "engine/parameters/NoteFrequency.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <set>

namespace P = ParameterIndex;

namespace
{
constexpr double rate = 48000.0;
uint64_t at (double seconds) { return (uint64_t) (seconds * rate); }

// A chord built up and released, then a single note: host MIDI at segment boundaries.
const std::vector<TimedMidi> phrase { { at (0.0), { 0x90, 60, 100 } }, { at (0.3), { 0x90, 64, 90 } }, { at (0.5), { 0x90, 67, 110 } },
                                      { at (0.9), { 0x80, 60, 0 } },   { at (1.1), { 0x80, 64, 0 } },  { at (1.3), { 0x80, 67, 0 } },
                                      { at (1.6), { 0x90, 55, 100 } }, { at (1.9), { 0x80, 55, 0 } } };

using Settings = std::vector<std::pair<int32_t, float>>;

// Short notes that fall silent between arpeggiator steps, a swept double filter, unison, FM, glide.
const Settings richPatch { { P::AmpRelease, 5.0f },       { P::AmpDecay, 60.0f },      { P::AmpSustain, 0.2f },  { P::EnvelopeAmount1, 50.0f },
                           { P::EnvelopeDecay, 80.0f },   { P::FilterResonance, 10.0f }, { P::UnisonVoiceCount, 3.0f }, { P::UnisonDetune, 40.0f },
                           { P::FmAmount, 20.0f },        { P::Osc2Gain, -6.0f },      { P::DoubleFilter, 1.0f }, { P::Glide, 30.0f } };

// The same with legato steps that retrigger the envelopes.
Settings legato()
{
    auto s = richPatch;
    s.insert (s.end(), { { P::Retrigger, 1.0f }, { P::ArpeggiatorGate, 100.0f } });
    return s;
}

// The phrase with every continuous controller moving over it, off the blocks' edges and off any
// grid: the mod wheel now and then, a bend of one message a millisecond, channel pressure and
// slide.
std::vector<TimedMidi> withControllers (std::vector<TimedMidi> midi)
{
    const auto controller = [&midi] (uint64_t sample, uint8_t status, uint8_t d1, uint8_t d2) { midi.push_back ({ sample, { status, d1, d2 } }); };
    for (int k = 0; k < 8; ++k)
        controller (at (0.1 + 0.25 * k) + 13, 0xB0, 1, (uint8_t) (k * 17));
    for (int k = 0; k < 600; ++k)
        controller (at (0.2) + 48 * (uint64_t) k + 5, 0xE0, 0, (uint8_t) (64.0 + 60.0 * std::sin (k * 0.02)));
    for (int k = 0; k < 200; ++k)
        controller (at (0.7) + 133 * (uint64_t) k + 1, 0xD0, (uint8_t) (k % 128), 0);
    for (int k = 0; k < 40; ++k)
        controller (at (1.2) + 611 * (uint64_t) k + 3, 0xB0, 74, (uint8_t) (3 * k));
    std::stable_sort (midi.begin(), midi.end(), [] (const TimedMidi& a, const TimedMidi& b) { return a.sample < b.sample; });
    return midi;
}

// The free LFO on pitch and cutoff, and the controllers routed: the mod wheel to the vibrato (as
// it is by default) and the LFO's rate, pressure to oscillator 2's level, slide to the cutoff.
const Settings movingPatch { { P::LfoDestination1, 2.0f /* Pitch */ }, { P::LfoAmount1, 20.0f },
                             { P::LfoDestination2, 20.0f /* FilterCutoff */ }, { P::LfoAmount2, 50.0f },
                             { P::LfoFreeRate, 3.0f }, { P::ModWheelDestination2, 23.0f /* LfoFreeRate */ },
                             { P::ModWheelAmount2, 60.0f }, { P::PressureDestination1, 13.0f /* Osc2Gain */ },
                             { P::PressureAmount1, 40.0f }, { P::SlideDestination1, 20.0f /* FilterCutoff */ },
                             { P::SlideAmount1, 30.0f }, { P::Osc2Gain, -6.0f } };

std::vector<float> renderPhrase (const Settings& settings, bool arpeggiator, std::size_t block,
                                 const std::vector<TimedMidi>& midi = phrase)
{
    KernelRig rig (rate);
    for (const auto& [index, value] : settings)
        rig.set (index, value);
    rig.set (P::ArpeggiatorState, arpeggiator ? 1.0f : 0.0f);
    rig.set (P::ArpeggiatorSyncMode, 1.0f);
    rig.set (P::ArpeggiatorSyncRate, 0.0f); // 1/64 at 120 BPM: several steps in a 4096-sample block
    return renderAsHost (rig, midi, at (2.2), block);
}

float largestDifference (const std::vector<float>& a, const std::vector<float>& b)
{
    float worst = 0.0f;
    for (std::size_t i = 0; i < a.size(); ++i)
        worst = std::max (worst, std::fabs (a[i] - b[i]));
    return worst;
}
} // namespace

TEST (NimboDSPKernel, TheSameMidiGivesTheSameAudioWhateverTheBlockSize)
{
    for (bool arpeggiator : { false, true })
    {
        // A glide's pitch too is the same sample for sample, wherever the calls are cut.
        for (const auto& patch : { Settings {}, Settings { { P::Glide, 200.0f } } })
        {
            const auto reference = renderPhrase (patch, arpeggiator, 1);
            EXPECT_GT (*std::max_element (reference.begin(), reference.end()), 0.05f);
            for (std::size_t block : { 32u, 64u, 512u, 4096u })
                EXPECT_EQ (renderPhrase (patch, arpeggiator, block), reference)
                    << "block " << block << ", arpeggiator " << arpeggiator << ", glide " << ! patch.empty();
        }

        // The free LFO, and the controllers: each takes effect on the same sample wherever the
        // host's blocks begin (the processor cuts its blocks only at notes and the pedal).
        {
            const auto moving = withControllers (phrase);
            const auto reference = renderPhrase (movingPatch, arpeggiator, 1, moving);
            EXPECT_GT (largestDifference (reference, renderPhrase (movingPatch, arpeggiator, 1)), 0.05f) << "the controllers are heard";
            for (std::size_t block : { 32u, 64u, 512u, 4096u })
                EXPECT_EQ (renderPhrase (movingPatch, arpeggiator, block, moving), reference)
                    << "block " << block << ", arpeggiator " << arpeggiator << ", LFO and controllers";
        }

        // Unison phases are summed per call in floating point: the last bits may differ, nothing
        // else (a lost step or a missed reset differs by about 0.1).
        for (const auto& patch : { richPatch, legato() })
        {
            const auto richReference = renderPhrase (patch, arpeggiator, 1);
            for (std::size_t block : { 32u, 4096u })
                EXPECT_LT (largestDifference (renderPhrase (patch, arpeggiator, block), richReference), 1e-3f)
                    << "block " << block << ", arpeggiator " << arpeggiator;
        }
    }
}

TEST (NimboDSPKernel, EveryArpeggiatorStepReachesTheVoiceAtItsOwnSample)
{
    // At 3000 BPM a 1/64 step lasts 60 samples: dozens of notes start and end inside one call.
    auto noteStarts = [] (std::size_t block) {
        KernelRig rig (rate);
        rig.kernel.transport.tempo = 3000.0;
        rig.set (P::ArpeggiatorState, 1.0f);
        rig.set (P::ArpeggiatorSyncMode, 1.0f);
        rig.set (P::ArpeggiatorSyncRate, 0.0f); // 1/64
        rig.noteOn (60);
        rig.noteOn (67);
        std::vector<std::size_t> starts;
        for (std::size_t done = 0; done < 12000; done += block)
        {
            rig.render (block, block);
            for (std::size_t i = 0; i < block; ++i)
                if (rig.voice().output.trigger[i] != 0.0f && done + i < 12000)
                    starts.push_back (done + i);
        }
        return starts;
    };

    const auto everySample = noteStarts (1);
    EXPECT_GT (everySample.size(), 190u);
    for (std::size_t block : { 4096u, 100u })
    {
        const auto starts = noteStarts (block);
        EXPECT_EQ (starts.size(), everySample.size());
        for (std::size_t i = 0; i < std::min (starts.size(), everySample.size()); ++i)
            ASSERT_EQ (starts[i], everySample[i]) << "block " << block << ", step " << i;
    }
}

TEST (NimboDSPKernel, RandomisationFollowsTheProductsRulesAndLeavesExclusionsAlone)
{
    NimboDSPKernel kernel;
    const auto exclusions = kernel.getParameterList().getRandomiseExclusions();
    std::vector<float> before;
    for (uint64_t index : exclusions)
        before.push_back (kernel.getParameterValue ((int32_t) index));

    RandomGenerator::seed (1234);
    std::set<float> arpStates;
    for (int round = 0; round < 300; ++round)
    {
        kernel.resetPending = false;
        const auto pairs = kernel.randomiseParameters();
        ASSERT_EQ (pairs.size(), 60u);
        EXPECT_TRUE (kernel.resetPending);

        for (const auto& [parameter, value] : pairs)
        {
            ASSERT_EQ (std::count (exclusions.begin(), exclusions.end(), (uint64_t) parameter->index), 0) << parameter->id;
            auto within = [&, p = parameter, v = value] (float low, float high) {
                EXPECT_TRUE (v >= low && v <= high) << p->id << " = " << v;
            };
            switch (parameter->index)
            {
                case P::Volume: EXPECT_EQ (value, -6.0f); break;
                case P::MasterDetune:
                case P::FilterType:
                case P::DoubleFilter: EXPECT_EQ (value, 0.0f); break;
                case P::Glide: within (0.0f, 200.0f); break;
                case P::VibratoAmount:
                case P::FilterKeyboard: within (0.0f, 30.0f); break;
                case P::UnisonDetune: within (0.0f, 50.0f); break;
                case P::ArpeggiatorState: arpStates.insert (value); within (0.0f, 1.0f); break;
                case P::ArpeggiatorGate: within (50.0f, 100.0f); break;
                case P::ArpeggiatorOctaveRange:
                case P::ArpeggiatorRepeat: within (0.0f, 4.0f); EXPECT_EQ (value, std::round (value)); break;
                case P::Osc1NoiseGain: within (-90.0f, -20.0f); break;
                case P::Osc1Fine:
                case P::Osc2Fine: within (-50.0f, 50.0f); break;
                case P::AmpAttack: within (2.0f, 500.0f); break;
                case P::FilterCutoff: within (1500.0f, 20000.0f); break;
                case P::FilterResonance: within (-10.0f, 3.0f); break;
                default: within (parameter->minimum, parameter->maximum); break;
            }
        }
    }
    EXPECT_EQ (arpStates, (std::set<float> { 0.0f, 1.0f }));

    for (std::size_t i = 0; i < exclusions.size(); ++i)
        EXPECT_EQ (kernel.getParameterValue ((int32_t) exclusions[i]), before[i]);
}

TEST (NimboDSPKernel, PublishesModulatedDestinationsAndBothMeters)
{
    KernelRig rig;
    rig.midi (0xB0, 1, 127); // the mod wheel drives the vibrato amount by default
    rig.noteOn (60);
    rig.render (2048);

    const auto live = [&] (int32_t index) { return rig.kernel.getLiveValues (index)[0].load(); };
    EXPECT_FLOAT_EQ (live (P::VibratoAmount), 1.0f);
    EXPECT_TRUE (rig.kernel.isModulated (P::VibratoAmount));
    EXPECT_TRUE (rig.kernel.isModulated (P::FilterCutoff)); // the envelope's default destination
    EXPECT_FALSE (rig.kernel.isModulated (P::Osc2Gain));
    EXPECT_NEAR (live (P::FilterCutoff), frequencyToNote (6000.0f), 1e-3f); // published as a note number
    EXPECT_NEAR (live (P::Volume), rig.kernel.getParameterList().getParameter (P::Volume)->toNormalisedValue (-6.0f), 1e-6f);
    EXPECT_GT (live (P::Peak), 60.0f); // decibels + 100
    EXPECT_EQ (live (P::LfoMeter), rig.voice().lfoBuffer[0]);

    // With the editor closed the destinations keep their values; the meters go on.
    rig.kernel.editorOpen = false;
    rig.midi (0xB0, 1, 0);
    rig.noteOff (60);
    rig.render (48000);
    EXPECT_FLOAT_EQ (live (P::VibratoAmount), 1.0f);
    EXPECT_LT (live (P::Peak), 1.0f);
    EXPECT_EQ (live (P::LfoMeter), rig.voice().lfoBuffer[0]);

    // Opened again: a value that holds still is there, and one a display took away comes back.
    rig.kernel.editorOpen = true;
    rig.render (128);
    EXPECT_FLOAT_EQ (live (P::VibratoAmount), 0.0f);
    const float volume = live (P::Volume);
    rig.kernel.getLiveValues (P::Volume)[0].exchange (0.0f);
    rig.render (128);
    EXPECT_EQ (live (P::Volume), volume);
}

TEST (NimboDSPKernel, RenderingAllocatesNothing)
{
    KernelRig rig;
    rig.set (P::ArpeggiatorState, 1.0f);
    rig.set (P::ArpeggiatorFreeRate, 20.0f);
    rig.set (P::ArpeggiatorGate, 10.0f);
    rig.set (P::UnisonVoiceCount, 7.0f);
    rig.set (P::DoubleFilter, 1.0f);
    rig.kernel.rampSamples = 959;
    std::vector<std::vector<float>> host (2, std::vector<float> (8192));
    float* channels[] = { host[0].data(), host[1].data() };
    rig.kernel.outputChannels = channels;

    AllocationCounter counter;
    for (int i = 0; i < 40; ++i)
    {
        rig.kernel.setParameter (P::FilterCutoff, 200.0f + 100.0f * (float) i, 0);
        rig.kernel.setParameter (P::FilterType, (float) (i % 4), 0);
        rig.kernel.setParameter (P::ArpeggiatorPlayMode, (float) (i % 5), 0);
        const uint8_t note[] = { (uint8_t) (i % 2 == 0 ? 0x90 : 0x80), (uint8_t) (48 + i % 24), 100 };
        rig.kernel.handleMidiEvent (note, 3, 0, 0);
        const uint8_t wheel[] = { 0xB0, 1, (uint8_t) (i * 3) };
        rig.kernel.postMidiEvent (wheel, 3, 0);
        rig.kernel.process (i == 20 ? 8192 : 1 + (uint64_t) i * 97, 0, 0);
    }
    EXPECT_EQ (counter.count(), 0u);
}

TEST (NimboDSPKernel, EveryOutputChannelCarriesTheMonoSignal)
{
    for (int32_t channels : { 1, 2 })
    {
        KernelRig rig (rate, 2);
        rig.kernel.numOutputChannels = channels;
        rig.noteOn (57);
        std::vector<float> left (600, 7.0f), right (600, 7.0f);
        float* outputs[] = { left.data(), right.data() };
        rig.kernel.outputChannels = outputs;
        rig.kernel.process (512, 64, 0);

        EXPECT_EQ (left[63], 7.0f); // nothing before the segment's start
        EXPECT_NE (left[300], 7.0f);
        if (channels == 1)
            EXPECT_EQ (right, std::vector<float> (600, 7.0f));
        else
            EXPECT_EQ (right, left);
    }
}

TEST (NimboDSPKernel, DiscreteParametersReachTheVoiceEngineAndTheArpeggiator)
{
    KernelRig rig;
    rig.set (P::PitchBendRange, 7.4f);
    rig.set (P::Retrigger, 1.0f);
    rig.set (P::ArpeggiatorState, 0.4f);
    rig.set (P::FilterType, 7.0f); // passed on as given: anything but 1..3 is a low-pass
    rig.set (P::UnisonVoiceCount, 99.0f);
    rig.render (1);
    EXPECT_EQ (rig.kernel.synth->bendRange, 7.0f);
    EXPECT_TRUE (rig.voice().retrigger);
    EXPECT_TRUE (rig.voice().ampEnvelope.retriggerOnTrigger);
    EXPECT_FALSE (rig.kernel.arpStage->isEnabled());
    EXPECT_EQ (rig.voice().filterStage.mainFilter.type, 0u);
    EXPECT_EQ (rig.voice().unisonVoiceCount, 7);

    rig.set (P::ArpeggiatorState, 0.6f);
    rig.render (1);
    EXPECT_TRUE (rig.kernel.arpStage->isEnabled());
}

TEST (NimboDSPKernel, SwitchingTheArpeggiatorOffHandsTheHeldKeyBackToTheVoice)
{
    KernelRig rig;
    rig.noteOn (62);
    rig.render (4800);
    rig.set (P::ArpeggiatorState, 1.0f);
    rig.set (P::ArpeggiatorGate, 10.0f);
    rig.render (48000); // the pattern ends each step early, so its last event is a note-off
    EXPECT_EQ (rig.voice().currentNote.velocity, 0);

    rig.set (P::ArpeggiatorState, 0.0f);
    rig.render (512);
    EXPECT_EQ (rig.voice().currentNote.note, 62);
    EXPECT_GT (rig.voice().currentNote.velocity, 0);
    EXPECT_EQ (rig.voice().output.gate.value, 1.0f);
}
