/*
 * Runs the in-place cascade of sections. prepare() copies the sample rate into the coefficients
 * and marks them for recomputation when it has changed. process() cuts one channel's block into
 * segments and recomputes the coefficients only when an input differs from the cached last values.
 * It then passes each segment through every active stage in turn, and each stage keeps its own
 * two-value memory.
 */
#include "engine/dsp/BiquadFilter.h"

#include <algorithm>
#include <cmath>

BiquadFilter::BiquadFilter (int maxStagesPerChannel)
    : states (numChannels, maxStagesPerChannel)
{
}

void BiquadFilter::prepare (int newNumChannels, double newSampleRate)
{
    ProcessBlock::prepare (newNumChannels, newSampleRate);

    // compute() reads sampleRate, so a new rate must force a recompute even when frequency,
    // resonance and gain stay the same.
    if ((float) newSampleRate != coefficients.sampleRate)
        coefficientsDirty = true;
    coefficients.sampleRate = (float) newSampleRate;

    states.prepare (newNumChannels);
}

void BiquadFilter::reset()
{
    states.reset();
}

void BiquadFilter::filterSection (BiquadState& state, float* data, std::size_t n) const noexcept
{
    const float b0 = coefficients.b0, b1 = coefficients.b1, b2 = coefficients.b2;
    const float a1 = coefficients.a1, a2 = coefficients.a2;
    float z1 = state.z1, z2 = state.z2;

    for (std::size_t i = 0; i < n; ++i)
    {
        const float x = data[i];
        // Transposed direct form II: the output comes from the input and z1, then both memories
        // are updated from that output.
        const float y = b0 * x + z1;
        z1 = b1 * x - a1 * y + z2;
        z2 = b2 * x - a2 * y;
        data[i] = y;
    }

    // A section driven into overflow (a NaN input, an extreme resonance) would otherwise
    // stay silent-or-NaN for good; start it again from rest.
    if (! std::isfinite (z1) || ! std::isfinite (z2))
        z1 = z2 = 0.0f;

    state.z1 = z1;
    state.z2 = z2;
}

void BiquadFilter::process (float* buffer, unsigned n, unsigned channel, const BiquadFilterParameters& p)
{
    // A channel out of range or an empty block leaves the buffer untouched.
    if ((int) channel >= numChannels || n == 0)
        return;

    const bool perSample = p.frequency.useBuffer && p.resonance.useBuffer;
    // Example: with blockSize 32 and n 100 the segments are 32, 32, 32 and 4; a blockSize of 0 or
    // less counts as 1.
    const unsigned segment = perSample ? std::min ((unsigned) std::max (1, blockSize), n) : n;
    // A stageCount of 0 still runs one stage.
    const int stages = std::clamp (stageCount, 1, states.maxStages);

    for (unsigned t = 0; t < n; t += segment)
    {
        const unsigned m = std::min (segment, n - t);
        const float f = p.frequency.at (t);
        const float r = p.resonance.at (t);
        const float g = p.gain.at (t);

        if (coefficientsDirty || f != lastFrequency || r != lastResonance || g != lastGain || type != lastType)
        {
            coefficients.compute (f, r, g, type);
            lastFrequency = f;
            lastResonance = r;
            lastGain = g;
            lastType = type;
            coefficientsDirty = false;
        }

        // All stages share one coefficient set, and each one filters the previous stage's output.
        for (int s = 0; s < stages; ++s)
            filterSection (stateFor (channel, s), buffer + t, m);
    }
}
