#pragma once

// Oscillators on one phasor, mixed, each through its own gain in decibels: the voice's first
// oscillator (triangle, saw, pulse and noise at independent levels). Always band-limited.
//
// Contract: process() writes the sum of every oscillator into `out`; with `gains` given,
// oscillator k is scaled by gains[k] (decibels, per sample) first. With `factors` given instead
// (linear, per sample: gains converted once by a caller that renders several copies), oscillator
// k is scaled by factors[k], and a null entry leaves it out: it is not rendered, but moves on
// (its noise) as if it had been. With every entry null only the phase moves on.

#include "engine/dsp/Gain.h"
#include "engine/dsp/OscillatorGroup.h"

namespace VorkalDSP
{
struct OscillatorBankParameters : OscillatorParameters
{
    const float* const* gains = nullptr;   // one decibel buffer per oscillator; none = unity
    const float* const* factors = nullptr; // one linear buffer per oscillator, or null = left out
};

class OscillatorBank : public OscillatorGroup<OscillatorBankParameters>
{
public:
    explicit OscillatorBank (std::vector<OscillatorSetup> setup);

    void prepare (int numChannels, double sampleRate) override;
    void process (float* out, unsigned numSamples, unsigned channel, const OscillatorBankParameters& parameters) override;

private:
    Gain gain;
    SampleBuffer scratch, phase;
};
} // namespace VorkalDSP
