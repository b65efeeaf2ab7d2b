#include "engine/dsp/MultitimbralOscillator.h"

#include "engine/dsp/VectorFunctions.h"
#include "engine/dsp/VectorPrimitives.h"

#include <algorithm>
#include <cmath>

namespace VorkalDSP
{
MultitimbralOscillator::MultitimbralOscillator (std::vector<OscillatorSetup> setup, bool bandLimited)
    : OscillatorGroup (std::move (setup), bandLimited)
{
}

void MultitimbralOscillator::process (float* out, unsigned n, unsigned channel, const MultitimbralOscillatorParameters& parameters)
{
    vec::zero (out, n);
    if (n == 0 || oscillators.empty())
        return;

    makePhase (phase, n, channel, parameters);

    const auto& morph = parameters.morph;
    if (morph.useBuffer)
        vec::copy (morph.buffer, position, n);
    else
        vec::set (morph.value, position, n);

    OscillatorParameters each = forEachOscillator (parameters, n);

    const auto count = (float) oscillators.size();
    if (curvedMorph)
    {
        const float m = count / (count + 1.0f);
        vec::clamp (position, m, 1.0f, shape, n);
        vec::addConstant (shape, -m, shape, n);
        vec::multiplyConstant (shape, 0.95f * 0.5f / (1.0f - m), shape, n);
        vec::addConstant (shape, 0.5f, shape, n);
        vec::divideConstant (position, m, position, n);
        each.shape.setBuffer (shape);
    }

    vec::clamp (position, 0.0f, 1.0f, position, n);

    // Only the waveforms the morph reaches in this block are rendered. A NaN morph renders
    // them all rather than turning into an undefined integer bound.
    const float last = count - 1.0f;
    float lowest, highest;
    vec::minMax (position, n, lowest, highest);
    int lo = 0, hi = (int) last;
    if (lowest == lowest)
    {
        lo = (int) std::clamp (std::floor (last * lowest), 0.0f, last);
        hi = (int) std::clamp (std::ceil (last * highest), 0.0f, last);
    }

    vec::multiplyConstant (position, last, position, n);

    for (int u = lo; u <= hi; ++u)
    {
        // A triangle around u / (N - 1): neighbouring weights sum to 1.
        for (unsigned i = 0; i < n; ++i)
        {
            const float x = position[i] - (float) u;
            weight[i] = std::min (1.0f - std::clamp (x, 0.0f, 1.0f), std::clamp (x + 1.0f, 0.0f, 1.0f));
        }

        vec::copy (phase, scratch, n);
        oscillators[(std::size_t) u]->process (scratch, n, channel, each);
        multiplyAdd (scratch, weight, out, out, n);
    }
}
} // namespace VorkalDSP
