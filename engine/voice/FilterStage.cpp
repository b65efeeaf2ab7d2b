/*
 * Filters audio per channel with a cutoff that arrives in notes. process adds the modulation
 * buffer, smooths the notes through a 100 Hz low-pass section, clamps them below Nyquist, converts
 * them to hertz and runs the main filter with constant or per-sample frequency and resonance. For
 * a held cutoff, each channel records when the smoother has settled (smootherRest) and when its
 * output loops in a short repeating cycle (smootherCycles). In the cycle case followCycle replays
 * precomputed coefficients instead of smoothing and converting again. prepare must run first,
 * because it sizes the per-channel state.
 */
#include "engine/voice/FilterStage.h"

#include "engine/dsp/VectorFunctions.h"
#include "engine/dsp/VectorPrimitives.h"
#include "engine/parameters/NoteFrequency.h"

#include <algorithm>
#include <cstring>

namespace
{
constexpr float lowestCutoffNote = 22.0f; // about 29 Hz
constexpr int32_t lowPass = 0;

// The cutoff smoother: a 100 Hz low-pass.
BiquadFilterParameters cutoffSmoothing()
{
    BiquadFilterParameters smoothing;
    // This is rebuilt on each use, with every field held constant.
    smoothing.frequency.setConstant (100.0f);
    smoothing.resonance.setConstant (-3.0f);
    smoothing.gain.setConstant (0.0f);
    return smoothing;
}
} // namespace

FilterStage::FilterStage()
{
    mainFilter.type = lowPass;
    smoothingFilter.type = lowPass;
}

void FilterStage::prepare (int numChannels, double newSampleRate)
{
    sampleRate = newSampleRate;
    channelCount = numChannels;
    mainFilter.prepare (numChannels, newSampleRate);
    smoothingFilter.prepare (numChannels, newSampleRate);
    // assign replaces every record with a default one, so the rest and cycle records match the new
    // channel count.
    smootherRest.assign ((std::size_t) std::max (0, numChannels), {}); // the smoother's memory is cleared too
    smootherCycles.assign ((std::size_t) std::max (0, numChannels), {});
    smoothingFilter.blockSize = (int32_t) kMaxBlockSize;
    envelope.prepare (1, newSampleRate);
}

void FilterStage::setOn (bool on)
{
    // Switching on clears the main filter's memory so it does not resume from old samples;
    // switching off leaves it.
    if (on)
        mainFilter.reset();
    filterOn = on;
}

void FilterStage::setType (int32_t type)
{
    // Types outside 1..3 become low-pass: 7 gives 0.
    const auto t = (uint32_t) (type >= 1 && type <= 3 ? type : lowPass);
    if (t != mainFilter.type)
    {
        mainFilter.type = t;
        mainFilter.reset();
    }
    // The memory is cleared on every call, even when the type did not change.
    mainFilter.reset();
}

void FilterStage::setSectionCount (int32_t sections)
{
    // resetStages is called only when the count shrinks, and before the new count is stored.
    if (sections < mainFilter.stageCount)
        mainFilter.resetStages (sections);
    mainFilter.stageCount = sections;
}

void FilterStage::process (float* audio, uint64_t start, uint64_t count, unsigned channelIndex, float* cutoff,
                           const float* resonance, bool writeBack)
{
    // Channels beyond those prepared are skipped, as are empty blocks and a filter that is off.
    if (! filterOn || count == 0 || (int32_t) channelIndex >= channelCount)
        return;

    const auto n = (std::size_t) count;
    // Notes sit at the same offset in cutoffBuffer as in cutoff, so both index from start.
    float* notes = cutoffBuffer + start;
    vec::add (cutoff + start, modulationBuffer + start, notes, n);
    // Without writeBack, each channel adds the modulation to the same unmodified cutoff; the last
    // channel always stores the sum in the caller's buffer.
    if (writeBack || (int32_t) channelIndex == channelCount - 1)
        vec::copy (notes, cutoff + start, n);

    const bool steadyResonance = isConstant (resonance + start, n);
    // A cycle that is still valid replaces all of the work below.
    if (steadyResonance && followCycle (audio + start, notes, n, channelIndex, resonance[start]))
        return;

    // This is true only for steady input whose smoothed output is still moving; only then is a
    // cycle searched for.
    const bool unsettled = smoothCutoff (notes, n, channelIndex);
    if (unsettled && steadyResonance)
        findCycle (notes, n, channelIndex, resonance[start]);

    // Held to the range and turned into hertz sample by sample: the filter follows the cutoff
    // exactly, however fast the envelope moves it.
    vec::clamp (notes, lowestCutoffNote, highestCutoffNote(), notes, n);
    // Its result chooses a constant frequency taken from the first sample.
    const bool steadyCutoff = notesToFrequencies (notes, n);

    BiquadFilterParameters p;
    if (steadyCutoff)
        p.frequency.setConstant (notes[0]);
    else
        p.frequency.setBuffer (notes);
    if (steadyResonance)
        p.resonance.setConstant (resonance[start]);
    else
        p.resonance.setBuffer (resonance + start);
    mainFilter.process (audio + start, (unsigned) n, channelIndex, p);
}

float FilterStage::highestCutoffNote() const noexcept
{
    // At 48000 Hz the top is the note of 0.97 * 24000 = 23280 Hz; a non-positive rate gives -1500,
    // which the max lifts to note 22.
    const float highest = sampleRate > 0.0 ? frequencyToNote ((float) (sampleRate * 0.5 * 0.97)) : -1500.0f;
    return std::max (highest, lowestCutoffNote);
}

bool FilterStage::smoothCutoff (float* notes, std::size_t n, unsigned channelIndex)
{
    auto& rest = smootherRest[channelIndex];
    const float input = notes[0];
    const bool steady = isConstant (notes, n);
    // A settled smoother fed the same input would repeat its output, so the stored output fills
    // the block without running the filter.
    if (steady && rest.resting && input == rest.input)
    {
        vec::set (rest.output, notes, n);
        return false;
    }

    const auto smoothing = cutoffSmoothing();
    smoothingFilter.process (notes, (unsigned) n, channelIndex, smoothing);

    // A constant output over a few samples of constant input means the section's two memory
    // values repeat as well (each follows from the input and the output alone).
    rest.resting = steady && n >= 4 && isConstant (notes, n);
    rest.input = input;
    rest.output = notes[n - 1];
    // Any run of the smoother invalidates the cycle and records the input it ran on.
    smootherCycles[channelIndex].valid = false;
    smootherCycles[channelIndex].input = input;
    // True means the input was steady but the output has not yet settled.
    return steady && ! rest.resting;
}

void FilterStage::findCycle (const float* smoothed, std::size_t n, unsigned channelIndex, float resonance)
{
    auto& cycle = smootherCycles[channelIndex];
    // Two windows of the longest period plus a sample must fit inside the block for the comparison
    // below.
    if (n <= 2 * maxCyclePeriod)
        return;

    auto& memory = smoothingFilter.stateFor (channelIndex, 0);
    // This snapshot lets the trial runs below be undone.
    const BiquadState end = memory;
    const auto same = [] (const BiquadState& a, const BiquadState& b) { return std::memcmp (&a, &b, sizeof a) == 0; };

    for (unsigned period = 2; period <= maxCyclePeriod; ++period)
    {
        // The last outputs repeat with this period: run the smoother on for one period and see
        // whether its memory comes back to where it is now.
        const float* last = smoothed + n - period - 1;
        // With period 3 and n 64 this compares smoothed[60..63] with smoothed[57..60].
        if (std::memcmp (last, last - period, (period + 1) * sizeof (float)) != 0)
            continue;

        const auto smoothing = cutoffSmoothing();
        bool varies = false;
        for (unsigned k = 0; k < period; ++k)
        {
            // The trial feeds the recorded input one sample at a time, keeping each output and the
            // memory that follows it.
            float v = cycle.input;
            smoothingFilter.process (&v, 1, channelIndex, smoothing);
            cycle.outputs[k] = v;
            cycle.states[k] = memory;
            varies = varies || v != cycle.outputs[0];
        }
        // A cycle is found only if the memory returns bit for bit, the outputs are not all equal,
        // and the trial outputs match the block's last period.
        const bool found = same (memory, end) && varies
                           && std::memcmp (cycle.outputs, smoothed + n - period, period * sizeof (float)) == 0;
        // The memory is restored whether or not a cycle was found, so a trial never changes the
        // smoother.
        memory = end;
        if (! found)
            continue;

        float hertz[maxCyclePeriod];
        // The outputs are clamped and converted just as on the normal path, then turned into one
        // set of coefficients per phase.
        vec::clamp (cycle.outputs, lowestCutoffNote, highestCutoffNote(), hertz, period);
        notesToFrequencies (hertz, period);
        mainFilter.coefficientsFor (hertz, period, resonance, cycle.coefficients);
        cycle.resonance = resonance;
        cycle.period = period;
        // Phase 0 follows the block's last sample, because the trial started from the memory at
        // the block's end.
        cycle.phase = 0;
        cycle.valid = true;
        return;
    }
}

bool FilterStage::followCycle (float* audio, const float* notes, std::size_t n, unsigned channelIndex, float resonance)
{
    auto& cycle = smootherCycles[channelIndex];
    if (! cycle.valid)
        return false;

    // Only while nothing moved: the same steady cutoff and resonance, and the smoother's memory
    // where the cycle left it.
    const auto bits = [] (float x) { uint32_t b; std::memcpy (&b, &x, sizeof b); return b; };
    auto& memory = smoothingFilter.stateFor (channelIndex, 0);
    // This is the state the smoother had after the sample before the current phase.
    const auto& expected = cycle.states[(cycle.phase + cycle.period - 1) % cycle.period];
    // Comparing bits treats 0 and -0 as different, so only an identical cutoff and resonance keep
    // the cycle.
    if (bits (notes[0]) != bits (cycle.input) || bits (resonance) != bits (cycle.resonance) || ! isConstant (notes, n)
        || std::memcmp (&memory, &expected, sizeof memory) != 0)
    {
        cycle.valid = false;
        return false;
    }

    mainFilter.processCycle (audio, (unsigned) n, channelIndex, cycle.coefficients, cycle.period, cycle.phase);
    // With period 3, phase 1 and n 64, the next phase is 65 % 3 = 2.
    cycle.phase = (unsigned) ((cycle.phase + n) % cycle.period);
    // The memory is set as if the smoother had run this block, so the next check passes and a
    // later smoothCutoff continues from the right state.
    memory = cycle.states[(cycle.phase + cycle.period - 1) % cycle.period];
    return true;
}
