#include "engine/dsp/StateVariableFilter.h"

#include "engine/dsp/VectorPrimitives.h"

#include <algorithm>
#include <cmath>

StateVariableFilter::StateVariableFilter (int maxStagesPerChannel)
    : sections (numChannels, maxStagesPerChannel)
{
}

void StateVariableFilter::prepare (int newNumChannels, double newSampleRate)
{
    ProcessBlock::prepare (newNumChannels, newSampleRate);
    sections.prepare (newNumChannels);
}

void StateVariableFilter::reset()
{
    sections.reset();
}

namespace
{
using Coefficients = StateVariableFilter::Coefficients;

// One section over a block; `at (i)` gives the coefficients of sample i.
template <uint32_t responseType, typename CoefficientsAt>
void runSection (StateVariableFilter::Section& section, float* data, std::size_t n, CoefficientsAt at) noexcept
{
    float ic1 = section.ic1, ic2 = section.ic2;

    for (std::size_t i = 0; i < n; ++i)
    {
        const Coefficients c = at (i);
        const float x = data[i];
        const float v3 = x - ic2;
        const float v1 = c.a1 * ic1 + c.a2 * v3;
        const float v2 = ic2 + c.a2 * ic1 + c.a3 * v3;
        ic1 = 2.0f * v1 - ic1;
        ic2 = 2.0f * v2 - ic2;

        if constexpr (responseType == StateVariableFilter::lowPass)
            data[i] = v2;
        else if constexpr (responseType == StateVariableFilter::highPass)
            data[i] = x - c.k * v1 - v2;
        else if constexpr (responseType == StateVariableFilter::bandPass)
            data[i] = c.k * v1;
        else
            data[i] = x - c.k * v1;
    }

    // A section driven into overflow (a NaN input) starts again from rest.
    if (! std::isfinite (ic1) || ! std::isfinite (ic2))
        ic1 = ic2 = 0.0f;
    section.ic1 = ic1;
    section.ic2 = ic2;
}

template <typename CoefficientsAt>
void runSection (uint32_t type, StateVariableFilter::Section& section, float* data, std::size_t n, CoefficientsAt at) noexcept
{
    switch (type)
    {
        case StateVariableFilter::highPass: runSection<StateVariableFilter::highPass> (section, data, n, at); break;
        case StateVariableFilter::bandPass: runSection<StateVariableFilter::bandPass> (section, data, n, at); break;
        case StateVariableFilter::notch: runSection<StateVariableFilter::notch> (section, data, n, at); break;
        default: runSection<StateVariableFilter::lowPass> (section, data, n, at); break;
    }
}
} // namespace

void StateVariableFilter::process (float* buffer, unsigned n, unsigned channel, const BiquadFilterParameters& p)
{
    if ((int) channel >= numChannels || n == 0)
        return;

    n = std::min<unsigned> (n, (unsigned) kMaxBlockSize);
    const bool constant = ! p.frequency.useBuffer && ! p.resonance.useBuffer;
    computeCoefficients (p, constant ? 1 : n);
    runSections (buffer, n, channel, constant);
}

void StateVariableFilter::coefficientsFor (const float* hertz, unsigned count, float resonance, Coefficients* out)
{
    BiquadFilterParameters p;
    p.frequency.setBuffer (hertz);
    p.resonance.setConstant (resonance);
    count = std::min<unsigned> (count, (unsigned) kMaxBlockSize);
    computeCoefficients (p, count);
    for (unsigned i = 0; i < count; ++i)
        out[i] = { a1[i], a2[i], a3[i], k[i] };
}

void StateVariableFilter::processCycle (float* buffer, unsigned n, unsigned channel, const Coefficients* cycle, unsigned period, unsigned phase)
{
    if ((int) channel >= numChannels || n == 0 || period == 0)
        return;

    n = std::min<unsigned> (n, (unsigned) kMaxBlockSize);
    for (unsigned i = 0, j = phase % period; i < n; ++i, j = j + 1 == period ? 0 : j + 1)
    {
        a1[i] = cycle[j].a1;
        a2[i] = cycle[j].a2;
        a3[i] = cycle[j].a3;
        k[i] = cycle[j].k;
    }
    runSections (buffer, n, channel, false);
}

void StateVariableFilter::computeCoefficients (const BiquadFilterParameters& p, unsigned count)
{
    const auto highest = (float) (sampleRate * 0.49);
    const auto piOverRate = (float) (3.141592653589793 / sampleRate);

    // The prewarped cutoff, g = tan (pi f / rate), and 1 / Q from decibels, each as one block
    // operation; a resonance that holds still is converted once.
    for (unsigned i = 0; i < count; ++i)
    {
        float f = p.frequency.at (i);
        f = f > 1.0f ? std::min (f, highest) : 1.0f; // NaN and nonsense end at the bottom
        a1[i] = f * piOverRate;
    }
    vec::tan (a1, a1, count);

    const unsigned dampings = p.resonance.useBuffer ? count : 1;
    for (unsigned i = 0; i < dampings; ++i)
    {
        const float decibels = p.resonance.at (i);
        k[i] = -(std::isfinite (decibels) ? decibels : 0.0f) * 0.115129255f;
    }
    vec::exp (k, k, dampings);
    if (dampings < count)
        vec::set (k[0], k + 1, count - 1);

    for (unsigned i = 0; i < count; ++i)
    {
        const float g = a1[i];
        const float d = k[i];
        const float c1 = 1.0f / (1.0f + g * (g + d));
        a1[i] = c1;
        a2[i] = g * c1;
        a3[i] = g * g * c1;
    }
}

void StateVariableFilter::runSections (float* buffer, unsigned n, unsigned channel, bool constant)
{
    const int stages = std::clamp (stageCount, 1, sections.maxStages);
    for (int s = 0; s < stages; ++s)
    {
        auto& section = stateFor (channel, s);
        if (constant)
        {
            const Coefficients c { a1[0], a2[0], a3[0], k[0] };
            runSection (type, section, buffer, n, [c] (std::size_t) { return c; });
        }
        else
        {
            runSection (type, section, buffer, n, [this] (std::size_t i) { return Coefficients { a1[i], a2[i], a3[i], k[i] }; });
        }
    }
}
