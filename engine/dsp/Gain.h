#pragma once

// Gain in decibels, applied in place: one constant factor for the call, or one factor per
// sample when the gain comes as a buffer. No clamping (-90 dB is about 3.16e-5).

#include "engine/dsp/ProcessBlock.h"

struct GainParameters
{
    ModulatableValue gain; // decibels
};

class Gain : public MonoProcessBlock<GainParameters>
{
public:
    void process (float* buffer, unsigned numSamples, const GainParameters& parameters) override;

    // The factors process() applies for a buffer of decibels, for a caller that applies one
    // gain to several signals.
    static void toFactors (const float* decibels, float* factors, unsigned numSamples);

private:
    SampleBuffer work;
};
