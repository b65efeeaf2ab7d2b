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

// One sample through one section: its output, and the section's memory moved on.
template <uint32_t responseType>
[[gnu::always_inline]] inline float step (float& ic1, float& ic2, float x, const Coefficients& c) noexcept
{
    const float v3 = x - ic2;
    const float v1 = c.a1 * ic1 + c.a2 * v3;
    const float v2 = ic2 + c.a2 * ic1 + c.a3 * v3;

    // The memory takes twice v1 and v2. Summed from doubled terms it does not wait for v1 and v2
    // to be done first, which shortens the feedback chain by a multiply; doubling is exact, so the
    // sums are the same unless a term leaves the normal range (flushed to 0 on the audio thread).
    const float twiceV1 = (2.0f * c.a1) * ic1 + (2.0f * c.a2) * v3;
    const float twiceV2 = 2.0f * ic2 + (2.0f * c.a2) * ic1 + (2.0f * c.a3) * v3;
    ic1 = twiceV1 - ic1;
    ic2 = twiceV2 - ic2;

    if constexpr (responseType == StateVariableFilter::lowPass)
        return v2;
    else if constexpr (responseType == StateVariableFilter::highPass)
        return x - c.k * v1 - v2;
    else if constexpr (responseType == StateVariableFilter::bandPass)
        return c.k * v1;
    else
        return x - c.k * v1;
}

// `count` sections in series over a block; `at (i)` gives the coefficients of sample i. Each
// sample goes through all of them before the next comes: no section's memory waits for a later
// one's, so their feedback chains run side by side instead of one block after the other.
template <uint32_t responseType, int count, typename CoefficientsAt>
void runCascade (StateVariableFilter::Section* const* sections, float* data, std::size_t n, CoefficientsAt at) noexcept
{
    float ic1[count], ic2[count];
    for (int s = 0; s < count; ++s)
    {
        ic1[s] = sections[s]->ic1;
        ic2[s] = sections[s]->ic2;
    }

    for (std::size_t i = 0; i < n; ++i)
    {
        const Coefficients c = at (i);
        float x = data[i];
        for (int s = 0; s < count; ++s)
            x = step<responseType> (ic1[s], ic2[s], x, c);
        data[i] = x;
    }

    // A section driven into overflow (a NaN input) starts again from rest.
    for (int s = 0; s < count; ++s)
    {
        if (! std::isfinite (ic1[s]) || ! std::isfinite (ic2[s]))
            ic1[s] = ic2[s] = 0.0f;
        sections[s]->ic1 = ic1[s];
        sections[s]->ic2 = ic2[s];
    }
}

template <int count, typename CoefficientsAt>
void runCascade (uint32_t type, StateVariableFilter::Section* const* sections, float* data, std::size_t n, CoefficientsAt at) noexcept
{
    switch (type)
    {
        case StateVariableFilter::highPass: runCascade<StateVariableFilter::highPass, count> (sections, data, n, at); break;
        case StateVariableFilter::bandPass: runCascade<StateVariableFilter::bandPass, count> (sections, data, n, at); break;
        case StateVariableFilter::notch: runCascade<StateVariableFilter::notch, count> (sections, data, n, at); break;
        default: runCascade<StateVariableFilter::lowPass, count> (sections, data, n, at); break;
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
    const Coefficients steady { a1[0], a2[0], a3[0], k[0] };
    const auto steadyAt = [steady] (std::size_t) { return steady; };
    const auto sampleAt = [this] (std::size_t i) { return Coefficients { a1[i], a2[i], a3[i], k[i] }; };

    // Two sections at a time, a last odd one alone.
    for (int s = 0; s < stages; s += 2)
    {
        Section* pair[2] = { &stateFor (channel, s), &stateFor (channel, std::min (s + 1, stages - 1)) };
        if (s + 1 < stages)
            constant ? runCascade<2> (type, pair, buffer, n, steadyAt) : runCascade<2> (type, pair, buffer, n, sampleAt);
        else
            constant ? runCascade<1> (type, pair, buffer, n, steadyAt) : runCascade<1> (type, pair, buffer, n, sampleAt);
    }
}
