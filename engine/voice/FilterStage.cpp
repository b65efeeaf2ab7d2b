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
    holds.resize (2);
}

void FilterStage::prepare (int numChannels, double newSampleRate)
{
    sampleRate = newSampleRate;
    channelCount = numChannels;
    mainFilter.prepare (numChannels, newSampleRate);
    smoothingFilter.prepare (numChannels, newSampleRate);
    smoothingFilter.blockSize = (int32_t) kMaxBlockSize;
    envelope.prepare (1, newSampleRate);
    holds.assign ((std::size_t) std::max (1, numChannels), CoefficientHold {});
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
    if (! filterOn || count == 0 || (std::size_t) channelIndex >= holds.size())
        return;

    const auto n = (std::size_t) count;
    float* notes = cutoffBuffer + start;
    vec::add (cutoff + start, modulationBuffer + start, notes, n);
    if (writeBack || (int32_t) channelIndex == channelCount - 1)
        vec::copy (notes, cutoff + start, n);

    BiquadFilterParameters smoothing;
    smoothing.frequency.setConstant (100.0f);
    smoothing.resonance.setConstant (-3.0f);
    smoothing.gain.setConstant (0.0f);
    smoothingFilter.process (notes, (unsigned) n, channelIndex, smoothing);

    // The filter takes a cutoff only at the start of each coefficient period, so only those
    // samples of the smoothed cutoff are held to the range and turned into hertz.
    const float highest = sampleRate > 0.0 ? frequencyToNote ((float) (sampleRate * 0.5 * 0.97)) : -1500.0f;
    const float top = std::max (highest, lowestCutoffNote);

    auto& hold = holds[channelIndex];
    const auto period = (unsigned) std::max (1, mainFilter.blockSize);
    for (std::size_t t = 0; t < n;)
    {
        if (hold.position == 0)
        {
            hold.frequency = noteToFrequency (std::clamp (notes[t], lowestCutoffNote, top));
            hold.resonance = resonance[start + t];
        }
        const auto m = std::min<std::size_t> (period - hold.position, n - t);

        BiquadFilterParameters p;
        p.frequency.setConstant (hold.frequency);
        p.resonance.setConstant (hold.resonance);
        p.gain.setConstant (0.0f);
        mainFilter.process (audio + start + t, (unsigned) m, channelIndex, p);

        hold.position = (unsigned) ((hold.position + m) % period);
        t += m;
    }
}
