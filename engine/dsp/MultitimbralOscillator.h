#pragma once

// Oscillators on one phasor, crossfaded by one morph control: 0 is the first waveform, 1 the
// last, and between two neighbours the mix is linear. The voice's second oscillator and FM
// modulator (cosine, triangle, saw, square).
//
// Contract: process() writes the morphed waveform into `out`; the morph comes per sample.
// With curvedMorph the first N / (N + 1) of the morph range crosses the waveforms and the rest
// narrows the last waveform's pulse (shape 0.5 .. 0.975, handed to every oscillator).

#include "engine/dsp/OscillatorGroup.h"

namespace VorkalDSP
{
struct MultitimbralOscillatorParameters : OscillatorParameters
{
    ModulatableValue morph; // 0..1
};

class MultitimbralOscillator : public OscillatorGroup<MultitimbralOscillatorParameters>
{
public:
    MultitimbralOscillator (std::vector<OscillatorSetup> setup, bool bandLimited);

    void process (float* out, unsigned numSamples, unsigned channel, const MultitimbralOscillatorParameters& parameters) override;

    bool curvedMorph = false;

private:
    // Works out what the morph alone decides - the waveforms it reaches, their weights and the
    // pulse shape - unless the call before brought the same morph.
    void followMorph (const ModulatableValue& morph, unsigned n);

    SampleBuffer scratch, phase, position, shape, constantMorph, knownMorph;
    std::vector<SampleBuffer> weights; // one per waveform
    int firstWaveform = 0, lastWaveform = -1;
    unsigned knownLength = 0;
    bool knownCurved = false, morphKnown = false, steadyMorph = false;
};
} // namespace VorkalDSP
