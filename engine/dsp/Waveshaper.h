#pragma once

// Maps every sample through one of thirteen transfer curves chosen by `type`, after adding an
// input offset, optionally followed by a ripple term and a 20 Hz DC-blocking high-pass.
//
// Contract: process() shapes n values in place. Types 2, 3, 9, 10 and 11 read `drive` as an
// amount 0..1, type 12 as a threshold in decibels; the drive comes per sample when its buffer
// is used. Any type outside 0..12 applies no curve. The only state is the DC filter's memory,
// which reset() clears.

#include "engine/dsp/BiquadFilter.h"
#include "engine/dsp/ProcessBlock.h"

struct WaveshaperParameters
{
    ModulatableValue drive;
    ModulatableValue rippleDepth;
    ModulatableValue rippleRate;
    ModulatableValue offset; // percent of full scale, added to the input
};

class Waveshaper : public MultiChannelProcessBlock<WaveshaperParameters>
{
public:
    enum Type : int32_t
    {
        clip = 0,
        cubic,
        hyperbolicTangent,
        exponential,
        sine,
        chebyshev2,
        chebyshev3,
        chebyshev4,
        chebyshev5,
        rational, // the phase shaper inside every phasor
        power,
        tube,
        softKneeLimiter
    };

    Waveshaper();

    void prepare (int numChannels, double sampleRate) override;
    void reset() override;
    void process (float* values, unsigned numSamples, unsigned channel, const WaveshaperParameters& parameters) override;

    int32_t type = clip;
    bool ripple = false;
    bool dcBlock = false;
    bool positiveCurve = false; // sign of the rational curve

private:
    BiquadFilter dcFilter;
};
