#pragma once

// Turns a frequency (constant or per sample, hertz) into a running phase in cycles, one phase
// per channel, then adds phase modulation and optionally bends the phase with a shaper.
//
// Contract: process() writes n phases for one channel, wrapped to their fractional part
// (x - trunc (x), so a phase pushed below 0 by modulation stays between -1 and 0). With a
// frequency that is constant over the call the ramp is exactly linear; otherwise it is the
// running sum of the per-sample increments. The running phase is kept in double precision so
// that rendering a passage in blocks of any size gives the same phases as one long block.
// With sync enabled the phase restarts at 0 wherever the sync signal calls for it.

#include "engine/dsp/ProcessBlock.h"
#include "engine/dsp/Waveshaper.h"

#include <vector>

struct PhasorParameters
{
    const float* const* phaseModulation = nullptr; // one buffer per channel (cycles), or none
    const float* sharedPhaseModulation = nullptr;  // added to every channel (cycles)
    const float* phaseShape = nullptr;             // the shaper's drive; none = no shaping
    const float* syncSignal = nullptr;
    ModulatableValue frequency;                    // hertz
};

// Finds where a sync signal restarts the phase.
struct PhaseSyncTracker
{
    enum Mode : int32_t
    {
        positivePeaks = 0, // each successive maximum of the rest of the block, while above 0
        upwardCrossings = 1
    };

    // Writes 1 into resets[i] where the phase restarts, else 0.
    void findResets (const float* signal, unsigned n, float* resets);

    int32_t centreInput = 1; // subtract 0.5 from the signal before looking for crossings
    int32_t mode = positivePeaks;
    float lastValue = 0.0f;
};

class PhasorBase : public MultiChannelProcessBlock<PhasorParameters>
{
public:
    PhasorBase();

    void prepare (int numChannels, double sampleRate) override;
    void reset() override;
    void process (float*, unsigned, unsigned, const PhasorParameters&) override {}

    virtual void resetPhase (unsigned channel);
    virtual void enableSync (bool shouldSync);
    virtual void applyPhaseModulation (float* values, unsigned n, unsigned channel, const PhasorParameters& parameters);

    float phaseOffset = 0.0f; // cycles added to every phase

protected:
    Waveshaper shaper;
    PhaseSyncTracker syncTracker;
    bool syncEnabled = false;
    std::vector<double> phases;
    SampleBuffer resets;
};

class Phasor : public PhasorBase
{
public:
    void process (float* values, unsigned numSamples, unsigned channel, const PhasorParameters& parameters) override;

    // Moves one channel's running phase on exactly as process() would, without writing phases:
    // for a source that is not heard this block but must carry on in phase.
    // Phase modulation and shaping are left out: they do not carry over between calls.
    void advance (unsigned numSamples, unsigned channel, const PhasorParameters& parameters);

private:
    template <bool writePhases>
    void run (float* values, unsigned n, unsigned channel, const PhasorParameters& parameters);
    template <bool writePhases>
    double integrate (float* values, unsigned n, double phase, const ModulatableValue& frequency) const;
    template <bool writePhases>
    double integrateSynced (float* values, unsigned n, double phase, const float* frequency, const float* sync);
};
