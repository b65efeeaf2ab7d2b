#include "engine/dsp/Gain.h"

#include "engine/dsp/VectorFunctions.h"
#include "engine/dsp/VectorPrimitives.h"

#include <cmath>

namespace
{
// ln 10 / 20: the factor is 10^(dB / 20). The +100/-100 round trip is part of the arithmetic
// every gain has always used, so it stays.
float factorFromBuffer (float decibels)
{
    float x = decibels + 100.0f;
    x = x + -100.0f;
    return std::exp (x * 0.115129254758358f);
}
} // namespace

void Gain::toFactors (const float* decibels, float* factors, unsigned n)
{
    // A gain that holds still for the call (the usual case) costs one exp, not one per sample;
    // the factor is the same number the per-sample path computes.
    if (isConstant (decibels, n))
    {
        vec::set (n > 0 ? factorFromBuffer (decibels[0]) : 1.0f, factors, n);
        return;
    }

    vec::addConstant (decibels, 100.0f, factors, n);
    vec::addConstant (factors, -100.0f, factors, n);
    vec::multiplyConstant (factors, 0.115129254758358f, factors, n);
    vec::exp (factors, factors, n);
}

void Gain::process (float* buffer, unsigned n, const GainParameters& parameters)
{
    const auto& g = parameters.gain;

    if (! g.useBuffer)
    {
        // The +100/-100 mirrors the buffered path.
        const float offsetSum = g.value + 100.0f;
        const auto factor = (float) std::exp (((double) offsetSum - 100.0) * 0.11512925464970002);
        vec::multiplyConstant (buffer, factor, buffer, n);
        return;
    }

    if (n > 0 && isConstant (g.buffer, n))
    {
        // x * 1 is x: a flat 0 dB leaves the signal alone.
        if (const float factor = factorFromBuffer (g.buffer[0]); factor != 1.0f)
            vec::multiplyConstant (buffer, factor, buffer, n);
        return;
    }

    toFactors (g.buffer, work, n);
    vec::multiply (buffer, work, buffer, n);
}
