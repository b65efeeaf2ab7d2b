#include "engine/dsp/Gain.h"

#include "engine/dsp/VectorPrimitives.h"

#include <cmath>

void Gain::process (float* buffer, unsigned n, const GainParameters& parameters)
{
    const auto& g = parameters.gain;

    if (! g.useBuffer)
    {
        // ln 10 / 20: the factor is 10^(dB / 20). The +100/-100 mirrors the buffered path.
        const float offsetSum = g.value + 100.0f;
        const auto factor = (float) std::exp (((double) offsetSum - 100.0) * 0.11512925464970002);
        vec::multiplyConstant (buffer, factor, buffer, n);
        return;
    }

    vec::addConstant (g.buffer, 100.0f, work, n);
    vec::addConstant (work, -100.0f, work, n);
    vec::multiplyConstant (work, 0.115129254758358f, work, n);
    vec::exp (work, work, n);
    vec::multiply (buffer, work, buffer, n);
}
