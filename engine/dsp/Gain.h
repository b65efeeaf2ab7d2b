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

private:
    SampleBuffer work;
};
