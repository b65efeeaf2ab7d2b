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
    // Adds the offset and modulation to the running phases in `running` and shapes them, into
    // `values`; returns where the result is: `running` itself when there is nothing to apply.
    virtual const float* applyPhaseModulation (const float* running, float* values, unsigned n, unsigned channel,
                                               const PhasorParameters& parameters);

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
    Phasor();

    void prepare (int numChannels, double sampleRate) override;
    void reset() override;
    void resetPhase (unsigned channel) override;
    void process (float* values, unsigned numSamples, unsigned channel, const PhasorParameters& parameters) override;

    // As process(), for a caller that only reads the phases: where nothing is added to phases
    // made ahead (runAhead), they are left where they were made and that is returned;
    // otherwise `values`, written as process() writes it.
    const float* makePhases (float* values, unsigned numSamples, unsigned channel, const PhasorParameters& parameters);

    // Moves one channel's running phase on exactly as process() would, without writing phases:
    // for a source that is not heard this block but must carry on in phase.
    // Phase modulation and shaping are left out: they do not carry over between calls.
    void advance (unsigned numSamples, unsigned channel, const PhasorParameters& parameters);

    // One channel of a phasor to be run ahead, its frequency buffer, and where its phases go
    // (none: its next call only advances).
    struct ChannelAhead
    {
        Phasor* phasor = nullptr;
        unsigned channel = 0;
        const float* frequency = nullptr;
        float* phases = nullptr;
    };

    // Makes the running phases of several channels, of one phasor or several prepared at one rate
    // (the oscillators of a voice), at once, for a caller that then processes them one by one:
    // their running sums advance side by side instead of one after another, and each chain is
    // as long as the others, so running them costs little more than running one. A channel's
    // phases go to its `phases`; its next process() or advance() call, which must bring the same
    // frequency buffer and length, takes them. A channel that wants no phases beside others that
    // do has them written into `scratch` (numSamples floats) and forgotten. Channels whose
    // frequency holds still over the call, and those of a phasor synced or at another rate, are
    // left to their own calls, which work as ever.
    static void runAhead (const ChannelAhead* channels, unsigned count, unsigned numSamples, float* scratch);

private:
    // Phases made ahead for one channel's next call.
    struct Ahead
    {
        const float* frequency = nullptr;
        const float* phases = nullptr;
        unsigned length = 0;
        double end = 0.0;
        bool made = false;
    };

    // Takes the phases made ahead for this call, if there are any, and moves the running phase on.
    bool takeAhead (unsigned n, unsigned channel, const ModulatableValue& frequency, bool writesPhases, const float*& made);

    std::vector<Ahead> ahead;

    // Returns where the phases are: `values`, or where they were made ahead.
    template <bool writePhases>
    const float* run (float* values, unsigned n, unsigned channel, const PhasorParameters& parameters);
    template <bool writePhases>
    double integrate (float* values, unsigned n, double phase, const ModulatableValue& frequency) const;
    template <bool writePhases>
    double integrateSynced (float* values, unsigned n, double phase, const float* frequency, const float* sync);
};
