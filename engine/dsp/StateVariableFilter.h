#pragma once

// A cascade of up to maxStages identical second-order state-variable sections per channel
// (trapezoidal integrators), filtering in place as a low-pass, high-pass, band-pass (0 dB at its
// centre) or notch.
//
// Contract: for a given frequency and resonance its response is the bilinear biquad that
// BiquadCoefficients::compute gives for types 0 to 3 (same prewarped cutoff, Q = 10^(dB / 20)).
// Unlike a direct-form biquad it stays well-behaved when its cutoff moves quickly, so it follows
// frequency and resonance buffers sample by sample: a filter envelope can throw the cutoff across
// the whole range in a millisecond without the section ringing or overshooting. The frequency is
// held below 0.49 of the sample rate. prepare() clears every section; `type` and `stageCount` are
// written on the audio thread.

#include "engine/dsp/BiquadFilter.h"
#include "engine/dsp/ProcessBlock.h"
#include "engine/dsp/SectionMemory.h"

class StateVariableFilter : public MultiChannelProcessBlock<BiquadFilterParameters>
{
public:
    enum Type : uint32_t
    {
        lowPass = 0,
        highPass,
        bandPass,
        notch
    };

    struct Section
    {
        float ic1 = 0.0f;
        float ic2 = 0.0f;

        void reset() noexcept { ic1 = ic2 = 0.0f; }
    };

    // The coefficients of one sample.
    struct Coefficients
    {
        float a1, a2, a3, k;
    };

    explicit StateVariableFilter (int maxStagesPerChannel = 1);

    void prepare (int numChannels, double sampleRate) override;
    void reset() override;

    // Filters n samples in place; `gain` is not used.
    void process (float* buffer, unsigned numSamples, unsigned channel, const BiquadFilterParameters& parameters) override;

    // For a cutoff that repeats every `count` samples at a steady resonance (decibels): the
    // coefficients of each of its samples, as process() works them out, for processCycle().
    void coefficientsFor (const float* hertz, unsigned count, float resonance, Coefficients* out);

    // Filters n samples in place with the coefficients of such a cycle, from its sample `phase`
    // on: the same bits as process() given the repeating frequencies.
    void processCycle (float* buffer, unsigned numSamples, unsigned channel, const Coefficients* cycle, unsigned period, unsigned phase);

    // Clears every channel's sections from firstStage on (sections taken out of use).
    void resetStages (int firstStage) noexcept { sections.resetStages (firstStage); }

    Section& stateFor (unsigned channel, int stage) noexcept { return sections.at (channel, stage); }

    uint32_t type = lowPass;
    int32_t stageCount = 1;

private:
    void computeCoefficients (const BiquadFilterParameters& parameters, unsigned count);
    void runSections (float* buffer, unsigned n, unsigned channel, bool constant);

    SectionMemory<Section> sections;
    SampleBuffer a1, a2, a3, k; // per-sample coefficients of the current call
};
