#pragma once

// The voice's filter: a low-pass, high-pass, band-pass or notch of one or two sections,
// with its cutoff in note numbers (parameter plus envelope and key tracking) smoothed by a 100 Hz
// low-pass so that steps in the control signal do not click, held to 29 Hz .. 0.485 x the sample
// rate, and turned into hertz.
//
// The smoother rests on a cutoff that holds still: once a steady stretch has come out of it
// exactly constant, its memory stands still (each further sample would give the same output and
// the same memory again), so it holds that value without running until the cutoff moves. Many
// steady cutoffs never come out exactly constant: the smoother's memory goes round a short cycle
// in its last bits. Once such a cycle is found (and checked by running it once), a steady stretch
// is read from it - the smoother's outputs and memory and the filter's coefficients of each of
// its samples - until the cutoff or the resonance moves; the same bits as running it.
//
// Contract: process() filters samples [start, start + count) of a block in place (audio thread).
// The filter follows the cutoff and resonance sample by sample (a state-variable filter with the
// responses of the matching biquads), so a sweep sounds the same whatever block sizes the host
// uses and a fast filter envelope never makes it ring. Type, section count and the on switch are
// set on the audio thread.

#include "engine/dsp/ADSR.h"
#include "engine/dsp/BiquadFilter.h"
#include "engine/dsp/ProcessBlock.h"
#include "engine/dsp/StateVariableFilter.h"

#include <vector>


class FilterStage
{
public:
    FilterStage();
    virtual ~FilterStage() = default;

    void prepare (int numChannels, double newSampleRate);

    // cutoff: the note numbers of the cutoff parameter (the voice's copy, which receives the
    // modulated cutoff for display when writeBack is set or this is the last channel);
    // resonance: decibels. Samples [start, start + count) of modulationBuffer are added first.
    void process (float* audio, uint64_t start, uint64_t count, unsigned channelIndex, float* cutoff,
                  const float* resonance, bool writeBack);

    // Whether the cutoff smoother of a channel holds still, or goes round a cycle (see above).
    bool isSmootherResting (unsigned channel) const noexcept { return channel < smootherRest.size() && smootherRest[channel].resting; }
    bool isSmootherCycling (unsigned channel) const noexcept { return channel < smootherCycles.size() && smootherCycles[channel].valid; }

    void setOn (bool on);
    void setType (int32_t type);
    void setSectionCount (int32_t sections);

    bool filterOn = true;
    VorkalDSP::ADSR envelope;
    int32_t keyTrackCentre = 0;
    StateVariableFilter mainFilter { 2 };
    BiquadFilter smoothingFilter { 1 };
    SampleBuffer cutoffBuffer;
    SampleBuffer modulationBuffer;
    double sampleRate = 0.0;
    int32_t channelCount = 0;

private:
    struct SmootherRest
    {
        bool resting = false;
        float input = 0.0f;  // the steady cutoff it rests on
        float output = 0.0f; // the value it holds meanwhile
    };

    static constexpr unsigned maxCyclePeriod = 32;

    struct SmootherCycle
    {
        bool valid = false;
        float input = 0.0f;     // the steady cutoff (notes)
        float resonance = 0.0f; // the steady resonance the coefficients were made for
        unsigned period = 0;
        unsigned phase = 0;     // the cycle's sample that comes next
        float outputs[maxCyclePeriod] {};
        BiquadState states[maxCyclePeriod] {}; // the smoother's memory after each sample
        StateVariableFilter::Coefficients coefficients[maxCyclePeriod] {};
    };

    // Whether the smoother ran on a steady cutoff without settling on it (a cycle may follow).
    bool smoothCutoff (float* notes, std::size_t n, unsigned channelIndex);
    bool followCycle (float* audio, const float* notes, std::size_t n, unsigned channelIndex, float resonance);
    void findCycle (const float* smoothed, std::size_t n, unsigned channelIndex, float resonance);
    float highestCutoffNote() const noexcept;

    std::vector<SmootherRest> smootherRest;   // per channel; grows only in prepare()
    std::vector<SmootherCycle> smootherCycles; // per channel; grows only in prepare()
};
