#include "engine/dsp/MultitimbralOscillator.h"

#include "engine/dsp/VectorFunctions.h"
#include "engine/dsp/VectorPrimitives.h"
#include "engine/dsp/WaveformTables.h"

#include <algorithm>
#include <cmath>
#include <cstring>

namespace VorkalDSP
{
namespace
{
// The weight of waveform u at each position: a triangle around u, so neighbouring weights sum
// to 1. Worked out as three plain passes, the choices last in each, so the compiler vectorises
// them.
void triangleWeights (const float* positions, float u, float* below, float* above, float* weights, unsigned n)
{
    for (unsigned i = 0; i < n; ++i)
        below[i] = std::clamp (positions[i] - u, 0.0f, 1.0f);
    for (unsigned i = 0; i < n; ++i)
        above[i] = std::clamp (positions[i] - u + 1.0f, 0.0f, 1.0f);
    for (unsigned i = 0; i < n; ++i)
        weights[i] = std::min (1.0f - below[i], above[i]);
}
} // namespace

MultitimbralOscillator::MultitimbralOscillator (std::vector<OscillatorSetup> setup, bool bandLimited)
    : OscillatorGroup (std::move (setup), bandLimited), weights (oscillators.size())
{
}

void MultitimbralOscillator::followMorph (const ModulatableValue& morph, unsigned n)
{
    const float* input = morph.buffer;
    if (! morph.useBuffer)
    {
        vec::set (morph.value, constantMorph, n);
        input = constantMorph;
    }

    // The unison copies and channels of one block share their morph: what it decides is worked
    // out once and kept until a call brings a different one.
    if (morphKnown && n == knownLength && curvedMorph == knownCurved && std::memcmp (input, knownMorph, n * sizeof (float)) == 0)
        return;

    vec::copy (input, knownMorph, n);
    knownLength = n;
    knownCurved = curvedMorph;
    morphKnown = true;
    steadyMorph = isConstant (input, n);

    vec::copy (input, position, n);

    const auto count = (float) oscillators.size();
    if (curvedMorph)
    {
        const float m = count / (count + 1.0f);
        vec::clamp (position, m, 1.0f, shape, n);
        vec::addConstant (shape, -m, shape, n);
        vec::multiplyConstant (shape, 0.95f * 0.5f / (1.0f - m), shape, n);
        vec::addConstant (shape, 0.5f, shape, n);
        vec::divideConstant (position, m, position, n);
    }

    vec::clamp (position, 0.0f, 1.0f, position, n);

    // Only the waveforms the morph reaches in this block are rendered. A NaN morph renders
    // them all rather than turning into an undefined integer bound.
    const float last = count - 1.0f;
    float lowest, highest;
    vec::minMax (position, n, lowest, highest);
    firstWaveform = 0;
    lastWaveform = (int) last;
    if (lowest == lowest)
    {
        firstWaveform = (int) std::clamp (std::floor (last * lowest), 0.0f, last);
        lastWaveform = (int) std::clamp (std::ceil (last * highest), 0.0f, last);
    }

    vec::multiplyConstant (position, last, position, n);

    for (int u = firstWaveform; u <= lastWaveform; ++u)
        triangleWeights (position, (float) u, scratch, phase, weights[(std::size_t) u], n);
}

void MultitimbralOscillator::process (float* out, unsigned n, unsigned channel, const MultitimbralOscillatorParameters& parameters)
{
    vec::zero (out, n);
    if (n == 0 || oscillators.empty())
        return;

    followMorph (parameters.morph, n);
    const float* phases = phasesFor (phase, n, channel, parameters);

    OscillatorParameters each = forEachOscillator (parameters, n);
    if (curvedMorph)
    {
        if (steadyMorph)
            each.shape.setConstant (shape[0]);
        else
            each.shape.setBuffer (shape);
    }

    // Each waveform reads the shared phase where it lies and adds its weighted values into the
    // mix as it makes them (a steady morph's weights hold one value across the block). Two plain
    // table reads in a row, both reached, share the work of locating the phase.
    for (int u = firstWaveform; u <= lastWaveform; ++u)
    {
        const auto k = (std::size_t) u;
        const float* pair[] = { oscillators[k]->plainTable(), u < lastWaveform ? oscillators[k + 1]->plainTable() : nullptr };
        if (pair[0] != nullptr && pair[1] != nullptr)
        {
            const float* factors[] = { weights[k], weights[k + 1] };
            WaveformTables::mixBlock (pair, factors, 2, each.tableRows, phases, out, n);
            ++u;
        }
        else
            oscillators[k]->mixInto (phases, scratch, weights[k], out, n, channel, each);
    }
}
} // namespace VorkalDSP
