#include "engine/dsp/PhaseCurver.h"

#include "engine/dsp/VectorFunctions.h"

#include <algorithm>

float PhaseCurver::curve (float p, float pivot) noexcept
{
    const float q = std::clamp (pivot, 0.01f, 0.99f);
    if (p <= q)
        return p * (1.0f - q) / q;
    return p * q / (1.0f - q) + 1.0f - q / (1.0f - q);
}

void PhaseCurver::process (float* p, unsigned n, const PhaseCurverParameters& parameters)
{
    if (n == 0)
        return;

    const auto& pivot = parameters.pivot;

    if (pivot.useBuffer && ! isConstant (pivot.buffer, n))
    {
        for (unsigned i = 0; i < n; ++i)
            p[i] = curve (p[i], pivot.buffer[i]);
        return;
    }

    const float q = pivot.useBuffer ? pivot.buffer[0] : pivot.value;
    for (unsigned i = 0; i < n; ++i)
        p[i] = curve (p[i], q);
}
