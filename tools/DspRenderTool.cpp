// Renders every oscillator waveform, the noise, every envelope mode and every LFO shape in
// every sync mode to WAV files (48 kHz, float), for listening and for looking at waveforms and
// spectrograms:
//
//     brimtal-dsp-render [output-directory]     (default: dsp-renders)
//
// Oscillators sweep 20 Hz to 20 kHz over four seconds, so a spectrogram shows whether anything
// folds back below the band limit. Envelope and LFO files are stereo: the control signal on
// the left, a tone it shapes on the right. Everything renders in 512-sample blocks, as a host
// would drive it.

#include "engine/dsp/ADSR.h"
#include "engine/dsp/Lfo.h"
#include "engine/dsp/MultitimbralOscillator.h"
#include "engine/dsp/Oscillator.h"
#include "engine/dsp/OscillatorBank.h"
#include "engine/dsp/RandomGenerator.h"
#include "engine/dsp/WaveformTables.h"

#include "WavWriter.h"

#include <algorithm>
#include <chrono>
#include <cmath>
#include <cstdio>
#include <filesystem>
#include <functional>
#include <string>
#include <vector>

using namespace VorkalDSP;

namespace
{
// The sample rate for every render and every WAV header; the four- and three-second lengths below
// are whole multiples of it.
constexpr double sampleRate = 48000.0;
// The most samples handed to the engine per process call; the last block of a render may be
// shorter.
constexpr unsigned hostBlock = 512;

// Set once in main before any render; write joins file names onto it.
std::string outputDirectory;
int filesWritten = 0;

void write (const std::string& name, const std::vector<std::vector<float>>& channels)
{
    const auto path = (std::filesystem::path (outputDirectory) / (name + ".wav")).string();
    // A failed write ends the whole program with status 1, so later files are not attempted.
    if (! WavWriter::write (path, channels, sampleRate))
    {
        std::fprintf (stderr, "could not write %s\n", path.c_str());
        std::exit (1);
    }
    std::printf ("  %s\n", path.c_str());
    ++filesWritten;
}

// Calls render (offset, n) over `total` samples in host-sized blocks.
void inBlocks (std::size_t total, const std::function<void (std::size_t, unsigned)>& render)
{
    // render gets the block's start offset and a count of at most hostBlock. For example, 192000
    // samples give 375 full blocks, while 144000 give 281 full blocks and a last one of 128.
    for (std::size_t offset = 0; offset < total; offset += hostBlock)
        render (offset, (unsigned) std::min<std::size_t> (hostBlock, total - offset));
}

std::vector<float> constant (std::size_t n, float value) { return std::vector<float> (n, value); }

std::vector<float> exponentialSweep (std::size_t n, float from, float to)
{
    std::vector<float> f (n);
    for (std::size_t i = 0; i < n; ++i)
        f[i] = from * std::pow (to / from, (float) i / (float) n);
    return f;
}

std::vector<float> linearSweep (std::size_t n, float from, float to)
{
    std::vector<float> v (n);
    for (std::size_t i = 0; i < n; ++i)
        v[i] = from + (to - from) * (float) i / (float) n;
    return v;
}

// A single oscillator over per-sample frequency and shape buffers, scaled to a listening level.
std::vector<float> renderOscillator (int kind, int shaper, bool bandLimited, const std::vector<float>& frequency, const std::vector<float>& shape)
{
    Oscillator oscillator (kind, shaper, bandLimited);
    oscillator.prepare (1, sampleRate);
    std::vector<float> out (frequency.size());
    inBlocks (out.size(), [&] (std::size_t o, unsigned n) {
        OscillatorParameters p;
        // The buffers point into the caller's vectors at the block offset, so frequency and shape
        // must be at least as long as the output; every caller passes vectors of equal length.
        p.frequency.setBuffer (frequency.data() + o);
        p.shape.setBuffer (shape.data() + o);
        oscillator.process (out.data() + o, n, 0, p);
    });
    // Halving the output lowers it by about 6 dB.
    for (auto& v : out)
        v *= 0.5f;
    return out;
}

void renderOscillators()
{
    std::puts ("oscillators:");
    // Four seconds, i.e. 192000 samples.
    const std::size_t n = (std::size_t) (4 * sampleRate);
    const auto sweep = exponentialSweep (n, 20.0f, 20000.0f);
    const auto halfWidth = constant (n, 0.5f);

    const struct
    {
        int kind;
        const char* name;
        // Waveforms with a plain form are rendered twice, band-limited and not; the others are
        // rendered once, with bandLimited set to false.
        bool hasPlainForm;
    } waveforms[] = { { Oscillator::cosine, "cosine", false }, { Oscillator::sine, "sine", false },
                      { Oscillator::triangle, "triangle", true }, { Oscillator::saw, "saw", true },
                      { Oscillator::square, "square", true }, { Oscillator::fallingSaw, "falling-saw", false } };

    for (const auto& w : waveforms)
    {
        // Only the square uses the phase curver, with its shape held at 0.5 by halfWidth.
        const int shaper = w.kind == Oscillator::square ? Oscillator::phaseCurver : Oscillator::noShaper;
        write (std::string ("osc-") + w.name + "-sweep", { renderOscillator (w.kind, shaper, w.hasPlainForm, sweep, halfWidth) });
        if (w.hasPlainForm)
            write (std::string ("osc-") + w.name + "-plain-sweep", { renderOscillator (w.kind, shaper, false, sweep, halfWidth) });
    }

    const std::size_t note = (std::size_t) (3 * sampleRate);
    // At a fixed 110 Hz, the pulse width sweeps from 0.05 to 0.95 over three seconds.
    write ("osc-square-pulse-width", { renderOscillator (Oscillator::square, Oscillator::phaseCurver, true, constant (note, 110.0f), linearSweep (note, 0.05f, 0.95f)) });
    write ("osc-saw-phase-waveshaper", { renderOscillator (Oscillator::saw, Oscillator::phaseWaveshaper, true, constant (note, 110.0f), linearSweep (note, 0.0f, 1.0f)) });
    write ("noise", { renderOscillator (Oscillator::noise, Oscillator::noShaper, false, constant (note, 110.0f), halfWidth) });

    // The voice's first oscillator (triangle, saw, pulse, noise at their own levels) and the
    // second one morphing through cosine, triangle, saw and a narrowing pulse.
    OscillatorBank bank ({ { Oscillator::triangle, 0 }, { Oscillator::saw, 0 }, { Oscillator::square, 1 }, { Oscillator::noise, 0 } });
    MultitimbralOscillator morphing ({ { Oscillator::cosine, 0 }, { Oscillator::triangle, 0 }, { Oscillator::saw, 0 }, { Oscillator::square, 1 } }, true);
    // Set before prepare, so the morph curve applies from the first block on.
    morphing.curvedMorph = true;
    bank.prepare (1, sampleRate);
    morphing.prepare (1, sampleRate);

    const auto frequency = constant (note, 110.0f);
    const auto morph = linearSweep (note, 0.0f, 1.0f);
    // One gain buffer per bank entry, in the same order as the bank's list.
    const auto triangleGain = constant (note, -6.0f), sawGain = constant (note, -12.0f), pulseGain = constant (note, -12.0f), noiseGain = constant (note, -30.0f);
    std::vector<float> bankOut (note), morphOut (note);
    inBlocks (note, [&] (std::size_t o, unsigned n) {
        // Rebuilt in each block so that the pointers follow the offset. b.gains points at this
        // local array, which lives only for this call.
        const float* gains[] = { triangleGain.data() + o, sawGain.data() + o, pulseGain.data() + o, noiseGain.data() + o };
        OscillatorBankParameters b;
        b.frequency.setBuffer (frequency.data() + o);
        b.shape.setBuffer (halfWidth.data() + o);
        b.gains = gains;
        bank.process (bankOut.data() + o, n, 0, b);

        MultitimbralOscillatorParameters m;
        m.frequency.setBuffer (frequency.data() + o);
        m.morph.setBuffer (morph.data() + o);
        morphing.process (morphOut.data() + o, n, 0, m);
    });
    // Only the morph output is halved; the bank output is written at its own level.
    for (auto& v : morphOut)
        v *= 0.5f;
    write ("osc-bank-mix", { bankOut });
    write ("osc-morph-sweep", { morphOut });
}

// The envelope on the left, a 220 Hz band-limited saw through it on the right.
void writeEnvelope (const std::string& name, const std::vector<float>& envelope)
{
    auto tone = renderOscillator (Oscillator::saw, Oscillator::noShaper, true, constant (envelope.size(), 220.0f), constant (envelope.size(), 0.5f));
    // Sample-by-sample product, so the tone is silent wherever the envelope is 0.
    for (std::size_t i = 0; i < tone.size(); ++i)
        tone[i] *= envelope[i];
    write (name, { envelope, tone });
}

void renderEnvelopes()
{
    std::puts ("envelopes:");
    const std::size_t n = (std::size_t) (3 * sampleRate);
    // Converts seconds to a sample index, cutting off the fraction; e.g. 1.4 s gives 67200.
    auto at = [] (double seconds) { return (std::size_t) (seconds * sampleRate); };

    struct Mode
    {
        const char* name;
        // Runs once on a fresh envelope, before the note buffers are filled and before rendering.
        std::function<void (ADSR&)> setUp;
        std::function<void (std::vector<float>& gate, std::vector<float>& peak, std::vector<float>& triggers)> notes;
        // Optional; when set, it is called with the offset at the start of each block, before that
        // block's parameters are built.
        std::function<void (ADSR&, std::size_t offset)> duringRender;
    };

    auto noteFromTo = [&] (std::vector<float>& gate, double from, double to) {
        // Holds the gate at 1 from `from` up to, but not including, `to`.
        std::fill (gate.begin() + (long) at (from), gate.begin() + (long) at (to), 1.0f);
    };

    const Mode modes[] = {
        { "env-note-and-release", [] (ADSR&) {}, [&] (auto& gate, auto&, auto&) { noteFromTo (gate, 0.1, 1.5); }, {} },
        { "env-retrigger",
          [] (ADSR& e) { e.retriggerOnTrigger = true; },
          [&] (auto& gate, auto& peak, auto& triggers) {
              noteFromTo (gate, 0.1, 2.2);
              // Triggers at samples 38400 and 67200, while the gate is still held.
              for (double t : { 0.8, 1.4 })
                  triggers[at (t)] = 1.0f;
              std::fill (peak.begin() + (long) at (1.4), peak.end(), 0.5f); // a softer retrigger decays to its sustain
          },
          {} },
        { "env-quick-fade-restart",
          [] (ADSR& e) { e.restartFromCurrentLevel = false; },
          [&] (auto& gate, auto&, auto&) {
              noteFromTo (gate, 0.1, 0.9);
              // The gate drops for 0.1 s (4800 samples) between the two notes.
              noteFromTo (gate, 1.0, 2.0);
          },
          {} },
        { "env-forced-fade",
          [] (ADSR&) {},
          [&] (auto& gate, auto&, auto&) { noteFromTo (gate, 0.1, 2.0); },
          [&] (ADSR& e, std::size_t offset) {
              // forceFade can only happen at a block boundary. at(1.0) is 48000, and 48000 / 512
              // rounds down to 93, so it fires at offset 47616: the start of the block containing
              // one second.
              if (offset == at (1.0) / hostBlock * hostBlock)
                  e.forceFade();
          } },
        { "env-following-attack-buffer",
          [] (ADSR& e) { e.followAttackBuffer = true; },
          [&] (auto& gate, auto&, auto&) { noteFromTo (gate, 0.1, 2.5); },
          {} },
    };

    // Attack falls from 1500 to 10 over the render; it is used only when followAttackBuffer is
    // set.
    const auto attackRamp = linearSweep (n, 1500.0f, 10.0f);

    for (const auto& mode : modes)
    {
        ADSR envelope;
        envelope.prepare (1, sampleRate);
        mode.setUp (envelope);
        // Unless a mode changes them, peak stays at 1 and no triggers fire.
        std::vector<float> gate (n, 0.0f), peak (n, 1.0f), triggers (n, 0.0f), out (n);
        mode.notes (gate, peak, triggers);

        inBlocks (n, [&] (std::size_t o, unsigned count) {
            if (mode.duringRender)
                mode.duringRender (envelope, o);
            ADSRParameters p;
            // The flag set by setUp chooses a per-sample attack buffer over the constant 200.
            if (envelope.followAttackBuffer)
                p.attack.setBuffer (attackRamp.data() + o);
            else
                p.attack.setConstant (200.0f);
            p.decay.setConstant (300.0f);
            p.sustain.setConstant (0.6f);
            p.release.setConstant (600.0f);
            envelope.process (out.data() + o, count, gate.data() + o, peak.data() + o, triggers.data() + o, p);
        });
        writeEnvelope (mode.name, out);
    }
}

void renderLfos()
{
    std::puts ("lfo:");
    const std::size_t n = (std::size_t) (4 * sampleRate);
    // Indexed by the waveform value in the name below, so this list must follow Lfo's waveform
    // numbering from sine to random, starting at 0.
    const char* shapes[] = { "sine", "triangle", "ramp-up", "ramp-down", "square", "random" };

    struct Mode
    {
        const char* name;
        int syncMode;
        bool playing;
    };
    const Mode modes[] = { { "free-2hz", Lfo::freeRunning, false },
                           { "tempo-stopped-quarter-at-120", Lfo::tempoSync, false },
                           { "tempo-playing-quarter-at-120", Lfo::tempoSync, true },
                           { "note-restart-2hz", Lfo::noteRestart, false } };

    std::vector<float> triggers (n, 0.0f);
    // Trigger times are 0, 0.7, 1.4, 2.1, 2.8 and 3.5 s: six triggers, shared by every mode and
    // shape.
    for (double t = 0.0; t < 4.0; t += 0.7)
        triggers[(std::size_t) (t * sampleRate)] = 1.0f;
    const auto freeRate = constant (n, 2.0f);

    for (const auto& mode : modes)
    {
        for (int shape = Lfo::sine; shape <= Lfo::random; ++shape)
        {
            // Reseeding before each file makes the random shape repeat the same way across modes
            // and runs.
            RandomGenerator::seed (1);
            Lfo lfo;
            lfo.prepare (1, sampleRate);
            lfo.smoothOutput = true;
            lfo.squareAmount = false;
            lfo.syncMode = mode.syncMode;
            lfo.waveform = shape;
            lfo.rate = 0.25f;

            std::vector<float> out (n);
            inBlocks (n, [&] (std::size_t o, unsigned count) {
                // The host reports its position at each block; the song starts mid-bar.
                lfo.setTransport (120.0, 4.0, mode.playing, 0.3 + (double) o * 120.0 / 60.0 / sampleRate, 0.0);
                LfoParameters p;
                // freeRate is passed as a bare pointer at the block offset, not through setBuffer.
                p.freeRate = freeRate.data() + o;
                lfo.render (out.data() + o, count, 0, p, triggers.data() + o);
            });

            // A 440 Hz tone bent a semitone up and down by the LFO.
            std::vector<float> pitch (n);
            for (std::size_t i = 0; i < n; ++i)
                pitch[i] = 440.0f * std::pow (2.0f, out[i] / 12.0f);
            const auto tone = renderOscillator (Oscillator::sine, Oscillator::noShaper, false, pitch, constant (n, 0.5f));
            write (std::string ("lfo-") + mode.name + "-" + shapes[shape], { out, tone });
        }
    }
}
} // namespace

int main (int argc, char** argv)
{
    outputDirectory = argc > 1 ? argv[1] : "dsp-renders";
    std::error_code error;
    // The error_code overload reports failure without throwing; a directory that already exists is
    // not an error.
    std::filesystem::create_directories (outputDirectory, error);
    if (error)
    {
        std::fprintf (stderr, "could not create %s: %s\n", outputDirectory.c_str(), error.message().c_str());
        return 1;
    }

    const auto start = std::chrono::steady_clock::now();
    // Timing the first instance() call reports the table build apart from the renders that follow.
    WaveformTables::instance();
    const std::chrono::duration<double, std::milli> built = std::chrono::steady_clock::now() - start;
    std::printf ("waveform tables built in %.1f ms\n", built.count());

    // Each section prints its own heading before listing the files it writes, so this order is the
    // order of the listing.
    renderOscillators();
    renderEnvelopes();
    renderLfos();
    std::printf ("%d files\n", filesWritten);
    return 0;
}
