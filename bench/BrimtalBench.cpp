// How many times faster than real time the engine renders at 48 kHz, driven in-process as the
// plug-in processor drives it (KernelDriver). The counter `realTimeFactor` is seconds of audio
// rendered per second of CPU time. Cases, each at four host block sizes:
//   Default  - the default patch holding one note (BenchPatches);
//   Heavy    - the heavy patch of BenchPatches, with its arpeggiator and host automation;
//   Heaviest - the most expensive patch the parameters allow (below), with a fast arpeggiator,
//              moving controllers and parameters automated every block;
//   Silent   - the default patch after its note was released and its release has ended;
//   Stream/Bend, Stream/Pressure - the default patch holding its note while a controller moves
//              once a millisecond, each message at its own sample inside the block (compare with
//              Default: what a controller stream costs);
//   Vibrato, Stream/BendOverVibrato - the default patch with its vibrato on, so that its pitch
//              moves every sample, without and with a bend stream: a bend moves the pitch, and a
//              moving pitch has every oscillator work out its frequency and phase sample by
//              sample whatever moves it; these two tell what the stream itself costs.
// brimtal-hosted-bench measures the default and heavy patches through the VST3 bundle as well.
// Run on one core for stable figures: taskset -c 0 build/bench/brimtal-bench

#include "BenchPatches.h"
#include "KernelDriver.h"

#include "engine/parameters/NimboParameterList.h"

#include <benchmark/benchmark.h>

#include <cmath>
#include <cstdint>
#include <vector>

namespace P = ParameterIndex;

namespace
{
// Every source of cost switched on: seven unison copies on both oscillators, all waveforms of
// oscillator 1 and oscillator 2 audible, FM into both, the double filter with drive, both
// envelopes and the LFO (synced to a playing host) routed with non-zero amounts, every
// controller slot routed, and the arpeggiator stepping at its fastest free rate.
void setUpHeaviestPatch (KernelDriver& host)
{
    const std::vector<std::pair<int32_t, float>> settings {
        { P::UnisonVoiceCount, 7.0f }, { P::UnisonTarget, 0.0f }, { P::UnisonDetune, 40.0f },
        { P::Osc1TriangleGain, -6.0f }, { P::Osc1SawtoothGain, -6.0f }, { P::Osc1SquareGain, -6.0f }, { P::Osc1NoiseGain, -20.0f },
        { P::Osc2Gain, -6.0f }, { P::Osc2Waveform, 0.5f },
        { P::FmDestination, 0.0f }, { P::FmAmount, 30.0f }, { P::FmWaveform, 0.3f },
        { P::FilterState, 1.0f }, { P::DoubleFilter, 1.0f }, { P::PreFilterDrive, 12.0f }, { P::FilterResonance, 6.0f },
        { P::FilterKeyboard, 50.0f }, { P::VibratoAmount, 20.0f }, { P::Glide, 20.0f }, { P::Retrigger, 1.0f },
        { P::EnvelopeDestination1, 20.0f /* FilterCutoff */ }, { P::EnvelopeAmount1, 50.0f },
        { P::EnvelopeDestination2, 12.0f /* Osc2Waveform */ }, { P::EnvelopeAmount2, 30.0f },
        { P::LfoSyncMode, 1.0f }, { P::LfoSyncRate, 20.0f /* 1/64 */ }, { P::LfoWaveform, 0.0f }, { P::LfoSyncOffset, 10.0f },
        { P::LfoDestination1, 9.0f /* Osc1PulseWidth */ }, { P::LfoAmount1, 40.0f },
        { P::LfoDestination2, 2.0f /* Pitch */ }, { P::LfoAmount2, 10.0f },
        { P::ModWheelDestination1, 3.0f /* VibratoAmount */ }, { P::ModWheelAmount1, 100.0f },
        { P::ModWheelDestination2, 17.0f /* FmAmount */ }, { P::ModWheelAmount2, 50.0f },
        { P::PressureDestination1, 13.0f /* Osc2Gain */ }, { P::PressureAmount1, 40.0f },
        { P::PressureDestination2, 21.0f /* FilterResonance */ }, { P::PressureAmount2, 30.0f },
        { P::SlideDestination1, 19.0f /* PreFilterDrive */ }, { P::SlideAmount1, 40.0f },
        { P::SlideDestination2, 16.0f /* FmWaveform */ }, { P::SlideAmount2, 30.0f },
        { P::ArpeggiatorState, 1.0f }, { P::ArpeggiatorSyncMode, 0.0f }, { P::ArpeggiatorFreeRate, 20.0f },
        { P::ArpeggiatorPlayMode, 2.0f }, { P::ArpeggiatorOctaveRange, 2.0f }, { P::ArpeggiatorGate, 80.0f },
    };
    for (const auto& [index, value] : settings)
        host.kernel.setParameter (index, value, 0);
}

// One block of a performance on the heaviest patch: the controllers move and the automation
// writes several continuous parameters.
void performHeaviestBlock (KernelDriver& host, uint64_t block)
{
    const auto wave = [block] (double period, double phase) {
        return 0.5 + 0.5 * std::sin (6.283185307179586 * ((double) block / period + phase));
    };
    const auto seven = [] (double x) { return (uint8_t) std::lround (x * 127.0); };

    host.midi (0xB0, 1, seven (wave (97.0, 0.0)));   // mod wheel
    host.midi (0xD0, seven (wave (61.0, 0.3)), 0);   // channel pressure
    host.midi (0xB0, 74, seven (wave (43.0, 0.6)));  // slide

    host.set (P::FilterCutoff, (float) (300.0 + 6000.0 * wave (53.0, 0.1)));
    host.set (P::FilterResonance, (float) (12.0 * wave (71.0, 0.2) - 3.0));
    host.set (P::Osc1PulseWidth, (float) (0.2 + 0.6 * wave (37.0, 0.4)));
    host.set (P::Osc2Waveform, (float) wave (89.0, 0.5));
    host.set (P::FmAmount, (float) (60.0 * wave (29.0, 0.7)));
    host.set (P::UnisonDetune, (float) (20.0 + 40.0 * wave (47.0, 0.8)));
    host.set (P::PreFilterDrive, (float) (18.0 * wave (59.0, 0.9)));
    host.set (P::Volume, (float) (-12.0 + 6.0 * wave (83.0, 0.0)));
}

void reportRealTime (benchmark::State& state, std::size_t block)
{
    const double audioSeconds = (double) state.iterations() * (double) block / BenchPatches::sampleRate;
    state.counters["realTimeFactor"] = benchmark::Counter (audioSeconds, benchmark::Counter::kIsRate);
}

// Plays the patch for a while (see BenchPatches), then measures its blocks.
void playPatch (benchmark::State& state, const BenchPatch& patch)
{
    const auto block = (std::size_t) state.range (0);
    KernelDriver host;
    host.load (patch);
    host.playSeconds (BenchPatches::warmUpSeconds, block);

    for (auto _ : state)
        host.measuredBlock (block);
    reportRealTime (state, block);
}

void Default (benchmark::State& state)
{
    playPatch (state, BenchPatches::defaultPatch());
}

BenchPatch vibratoPatch()
{
    BenchPatch patch = BenchPatches::defaultPatch();
    patch.settings.push_back ({ P::VibratoAmount, 20.0f });
    return patch;
}

void Vibrato (benchmark::State& state)
{
    playPatch (state, vibratoPatch());
}

void Heavy (benchmark::State& state)
{
    NimboParameterList parameters;
    playPatch (state, BenchPatches::heavyPatch (parameters));
}

void Heaviest (benchmark::State& state)
{
    const auto block = (std::size_t) state.range (0);
    KernelDriver host;
    setUpHeaviestPatch (host);
    host.midi (0x90, 48, 100);
    host.midi (0x90, 55, 90);
    host.midi (0x90, 63, 110);
    uint64_t count = 0;
    for (; count < (uint64_t) (0.5 * BenchPatches::sampleRate) / block; ++count)
    {
        performHeaviestBlock (host, count);
        host.render (block);
    }

    for (auto _ : state)
    {
        performHeaviestBlock (host, count++);
        host.render (block);
    }
    reportRealTime (state, block);
}

void Silent (benchmark::State& state)
{
    const auto block = (std::size_t) state.range (0);
    KernelDriver host;
    host.load (BenchPatches::defaultPatch());
    host.playSeconds (0.5, block);
    host.midi (0x80, 57, 0);
    host.playSeconds (1.0, block); // the 500 ms release has ended: the voice is at rest

    for (auto _ : state)
        host.playBlock (block);
    reportRealTime (state, block);
}
// A message every millisecond (48 samples), handed over with the block that holds it at its
// sample there, as the processor hands a host's controllers to the kernel.
void Stream (benchmark::State& state, uint8_t status, const BenchPatch& patch)
{
    const auto block = (std::size_t) state.range (0);
    KernelDriver host;
    host.load (patch);
    host.playSeconds (BenchPatches::warmUpSeconds, block);

    constexpr uint64_t every = 48;
    std::vector<KernelDriver::TimedMidi> events (block / every + 1);
    uint64_t next = host.samples;
    for (auto _ : state)
    {
        std::size_t count = 0;
        for (; next < host.samples + block; next += every)
        {
            const auto value = (uint8_t) (64.0 + 60.0 * std::sin ((double) next * 1.0e-4));
            events[count++] = { { status, (status & 0xF0) == 0xE0 ? (uint8_t) 0 : value, value }, (int64_t) (next - host.samples) };
        }
        host.measuredBlock (block, events.data(), count);
    }
    reportRealTime (state, block);
}
} // namespace

BENCHMARK (Default)->Arg (32)->Arg (128)->Arg (512)->Arg (4096);
BENCHMARK (Heavy)->Arg (32)->Arg (128)->Arg (512)->Arg (4096);
BENCHMARK (Heaviest)->Arg (32)->Arg (128)->Arg (512)->Arg (4096);
BENCHMARK (Silent)->Arg (32)->Arg (128)->Arg (512)->Arg (4096);
BENCHMARK_CAPTURE (Stream, Bend, (uint8_t) 0xE0, BenchPatches::defaultPatch())->Arg (32)->Arg (128)->Arg (512)->Arg (4096);
BENCHMARK_CAPTURE (Stream, Pressure, (uint8_t) 0xD0, BenchPatches::defaultPatch())->Arg (32)->Arg (128)->Arg (512)->Arg (4096);
BENCHMARK (Vibrato)->Arg (32)->Arg (128)->Arg (512)->Arg (4096);
BENCHMARK_CAPTURE (Stream, BendOverVibrato, (uint8_t) 0xE0, vibratoPatch())->Arg (32)->Arg (128)->Arg (512)->Arg (4096);

BENCHMARK_MAIN();
