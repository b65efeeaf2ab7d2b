#pragma once

// The voice's filter: a low-pass, high-pass, band-pass or notch of one or two sections,
// with its cutoff in note numbers (parameter plus envelope and key tracking) smoothed by a 100 Hz
// low-pass so that steps in the control signal do not click, held to 29 Hz .. 0.485 x the sample
// rate, and turned into hertz.
//
// The smoother rests on a cutoff that holds still: once a steady stretch has come out of it
// exactly constant, its memory stands still (each further sample would give the same output and
// the same memory again), so it holds that value without running until the cutoff moves.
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

    // Whether the cutoff smoother of a channel holds still (see above).
    bool isSmootherResting (unsigned channel) const noexcept { return channel < smootherRest.size() && smootherRest[channel].resting; }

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

    void smoothCutoff (float* notes, std::size_t n, unsigned channelIndex);

    std::vector<SmootherRest> smootherRest; // per channel; grows only in prepare()
};
