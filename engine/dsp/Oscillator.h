#pragma once

// One waveform from a phase: cosine, sine, triangle, saw, square, noise or falling saw. The
// triangle, saw and square can be read band-limited from the waveform tables (the row follows
// the frequency, so no harmonic passes 22050 Hz); the others are exact already or are noise.
// An optional phase curver (the square's pulse width) or phase waveshaper bends the phase first.
//
// Contract: process() writes n samples into `values`. Unless phaseSupplied is set the
// oscillator's own phasor makes the phase for `channel`; otherwise `values` holds the phase on
// entry (an oscillator group shares one phasor). The band-limited waveforms read the frequency
// per sample. Phases and the noise state persist across calls; reset() zeroes the phases and
// leaves the noise running.

#include "engine/dsp/Noise.h"
#include "engine/dsp/PhaseCurver.h"
#include "engine/dsp/Phasor.h"
#include "engine/dsp/ProcessBlock.h"
#include "engine/dsp/Waveshaper.h"

#include <memory>

class WaveformTables;

namespace VorkalDSP
{
struct OscillatorParameters
{
    ModulatableValue frequency;                    // hertz
    ModulatableValue shape;                        // pulse width (phase curver) or drive (waveshaper)
    const float* const* phaseModulation = nullptr; // one buffer per channel (cycles), or none
    bool phaseSupplied = false;                    // `values` already holds the phase
    const int32_t* tableRows = nullptr;            // the table row per sample for `frequency`, when
                                                   // a group worked it out for all its oscillators
};

// The kind and phase shaper of one oscillator of a group.
struct OscillatorSetup
{
    int32_t kind;
    int32_t shaperType;
};

class Oscillator : public MultiChannelProcessBlock<OscillatorParameters>
{
public:
    enum Kind : int32_t
    {
        cosine = 0,
        sine,
        triangle,   // plain: +1 at phase 0, -1 at 0.5; band-limited: 0 at phase 0, +1 at 0.25
        saw,        // plain: rising; band-limited: falling from +1 just after phase 0
        square,     // read a quarter cycle late: -1 then +1
        noise,
        fallingSaw
    };

    enum ShaperType : int32_t
    {
        noShaper = 0,
        phaseCurver,
        phaseWaveshaper
    };

    Oscillator (int32_t kind, int32_t shaperType, bool bandLimited);

    void prepare (int numChannels, double sampleRate) override;
    void reset() override;
    void process (float* values, unsigned numSamples, unsigned channel, const OscillatorParameters& parameters) override;

    // process() of a supplied phase, scaled and added into a mix: mix[i] + value[i] * factors[i],
    // the product rounded before the sum. `phase` is left as it is; `scratch` (n samples) holds
    // the shaped phase or the values on the way where the oscillator needs them.
    void mixInto (const float* phase, float* scratch, const float* factors, float* mix, unsigned numSamples, unsigned channel,
                  const OscillatorParameters& parameters);

    // The table this oscillator reads at the phase just as it comes (band-limited triangle or saw,
    // no phase offset or shaper), or null: oscillators of a group with one can be read together.
    const float* plainTable() const noexcept;

    // Moves the oscillator on as process() would, without rendering: its own phase for the
    // channel (unless the phase is supplied) and the noise. A source that is not heard this
    // block carries on from where it would have been.
    void advance (unsigned numSamples, unsigned channel, const OscillatorParameters& parameters);

    // The waveform table row of every sample for a frequency (one division when it is constant).
    static void findTableRows (const ModulatableValue& frequency, int32_t* rows, unsigned n);

    const int32_t kind;
    const int32_t shaperType;
    const bool bandLimited;

private:
    void shapePhase (float* phases, unsigned n, unsigned channel, const ModulatableValue& shape);
    // The waveform of `phase` into `values` (which may be `phase`), or with `factors` its mix
    // into `mix` (then `values` is scratch).
    void render (const float* phase, float* values, const float* factors, float* mix, unsigned n, unsigned channel,
                 const OscillatorParameters& parameters);

    Phasor phasor;
    std::unique_ptr<PhaseCurver> curver;
    std::unique_ptr<Waveshaper> waveshaper;
    Noise noiseSource;
    const WaveformTables* tables = nullptr;
    std::unique_ptr<int32_t[]> ownRows; // band-limited only: rows when no group supplies them
};
} // namespace VorkalDSP
