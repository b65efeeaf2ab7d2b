#pragma once

// Oscillators on one phasor, mixed, each through its own gain in decibels: the voice's first
// oscillator (triangle, saw, pulse and noise at independent levels). Always band-limited.
//
// Contract: process() writes the sum of every oscillator into `out`; with `gains` given,
// oscillator k is scaled by gains[k] (decibels, per sample) first.

#include "engine/dsp/Gain.h"
#include "engine/dsp/OscillatorGroup.h"

namespace VorkalDSP
{
struct OscillatorBankParameters : OscillatorParameters
{
    const float* const* gains = nullptr; // one decibel buffer per oscillator; none = unity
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
