#include "engine/voice/FilterStage.h"

#include "engine/dsp/VectorFunctions.h"
#include "engine/dsp/VectorPrimitives.h"
#include "engine/parameters/NoteFrequency.h"

#include <algorithm>

namespace
{
constexpr float lowestCutoffNote = 22.0f; // about 29 Hz
constexpr int32_t lowPass = 0;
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
    smootherRest.assign ((std::size_t) std::max (0, numChannels), {}); // the smoother's memory is cleared too
    smoothingFilter.blockSize = (int32_t) kMaxBlockSize;
    envelope.prepare (1, newSampleRate);
}

void FilterStage::setOn (bool on)
{
    if (on)
        mainFilter.reset();
    filterOn = on;
}

void FilterStage::setType (int32_t type)
{
    const auto t = (uint32_t) (type >= 1 && type <= 3 ? type : lowPass);
    if (t != mainFilter.type)
    {
        mainFilter.type = t;
        mainFilter.reset();
    }
    mainFilter.reset();
}

void FilterStage::setSectionCount (int32_t sections)
{
    if (sections < mainFilter.stageCount)
        mainFilter.resetStages (sections);
    mainFilter.stageCount = sections;
}

void FilterStage::process (float* audio, uint64_t start, uint64_t count, unsigned channelIndex, float* cutoff,
                           const float* resonance, bool writeBack)
{
    if (! filterOn || count == 0 || (int32_t) channelIndex >= channelCount)
        return;

    const auto n = (std::size_t) count;
    float* notes = cutoffBuffer + start;
    vec::add (cutoff + start, modulationBuffer + start, notes, n);
    if (writeBack || (int32_t) channelIndex == channelCount - 1)
        vec::copy (notes, cutoff + start, n);

    smoothCutoff (notes, n, channelIndex);

    // Held to the range and turned into hertz sample by sample: the filter follows the cutoff
    // exactly, however fast the envelope moves it.
    const float highest = sampleRate > 0.0 ? frequencyToNote ((float) (sampleRate * 0.5 * 0.97)) : -1500.0f;
    vec::clamp (notes, lowestCutoffNote, std::max (highest, lowestCutoffNote), notes, n);
    const bool steadyCutoff = notesToFrequencies (notes, n);

    BiquadFilterParameters p;
    if (steadyCutoff)
        p.frequency.setConstant (notes[0]);
    else
        p.frequency.setBuffer (notes);
    if (isConstant (resonance + start, n))
        p.resonance.setConstant (resonance[start]);
    else
        p.resonance.setBuffer (resonance + start);
    mainFilter.process (audio + start, (unsigned) n, channelIndex, p);
}

void FilterStage::smoothCutoff (float* notes, std::size_t n, unsigned channelIndex)
{
    auto& rest = smootherRest[channelIndex];
    const float input = notes[0];
    const bool steady = isConstant (notes, n);
    if (steady && rest.resting && input == rest.input)
    {
        vec::set (rest.output, notes, n);
        return;
    }

    BiquadFilterParameters smoothing;
    smoothing.frequency.setConstant (100.0f);
    smoothing.resonance.setConstant (-3.0f);
    smoothing.gain.setConstant (0.0f);
    smoothingFilter.process (notes, (unsigned) n, channelIndex, smoothing);

    // A constant output over a few samples of constant input means the section's two memory
    // values repeat as well (each follows from the input and the output alone).
    rest.resting = steady && n >= 4 && isConstant (notes, n);
    rest.input = input;
    rest.output = notes[n - 1];
}
