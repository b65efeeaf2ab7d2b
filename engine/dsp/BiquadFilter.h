#pragma once

// A cascade of up to maxStages identical second-order sections per channel, filtering in place.
//
// Contract: prepare() sets the channel count and sample rate and clears every section's memory;
// process() filters one channel through stageCount sections. When both frequency and resonance
// come per sample, coefficients are held for blockSize-sample segments and recomputed only when
// their inputs change; otherwise one set of coefficients, from the first sample, serves the call.
// Section memory carries over between segments and calls, also across coefficient changes.
// `type` and `stageCount` are written on the audio thread (the kernel hands discrete parameter
// changes over to it).

#include "engine/dsp/BiquadCoefficients.h"
#include "engine/dsp/ProcessBlock.h"
#include "engine/dsp/SectionMemory.h"

struct BiquadFilterParameters
{
    ModulatableValue frequency; // hertz
    ModulatableValue resonance; // decibels
    ModulatableValue gain;      // decibels
};

// The two-value memory of one section (transposed direct form II).
struct BiquadState
{
    float z1 = 0.0f;
    float z2 = 0.0f;

    void reset() noexcept { z1 = z2 = 0.0f; }
};

class BiquadFilter : public MultiChannelProcessBlock<BiquadFilterParameters>
{
public:
    explicit BiquadFilter (int maxStagesPerChannel = 1);

    void prepare (int numChannels, double sampleRate) override;
    void reset() override;
    void process (float* buffer, unsigned numSamples, unsigned channel, const BiquadFilterParameters& parameters) override;

    // Clears every channel's sections from firstStage on (sections taken out of use).
    void resetStages (int firstStage) noexcept { states.resetStages (firstStage); }

    BiquadState& stateFor (unsigned channel, int stage) noexcept { return states.at (channel, stage); }

    uint32_t type = 0;
    int32_t stageCount = 1;

    float lastFrequency = 0.0f, lastResonance = 0.0f, lastGain = 0.0f;
    bool coefficientsDirty = false;
    uint32_t lastType = 0;
    BiquadCoefficients coefficients;

private:
    void filterSection (BiquadState& state, float* data, std::size_t n) const noexcept;

    SectionMemory<BiquadState> states;
};
