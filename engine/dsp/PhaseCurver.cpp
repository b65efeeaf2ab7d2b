#include "engine/dsp/PhaseCurver.h"

#include "engine/dsp/CpuFeatures.h"
#include "engine/dsp/VectorFunctions.h"

#include <algorithm>

namespace
{
constexpr unsigned stretch = 64;

// curve() over a stretch of at most 64 phases, each with its pivot. Both halves of the curve
// are worked out for every phase in loops of their own and the choice comes last, so that the
// divisions sit in no branch and the compiler vectorises all of it.
[[gnu::always_inline]] inline void curveStretch (float* p, const float* pivots, unsigned n) noexcept
{
    float q[stretch], below[stretch], above[stretch];
    for (unsigned i = 0; i < n; ++i)
        q[i] = std::clamp (pivots[i], 0.01f, 0.99f);
    for (unsigned i = 0; i < n; ++i)
        below[i] = p[i] * (1.0f - q[i]) / q[i];
    for (unsigned i = 0; i < n; ++i)
        above[i] = p[i] * q[i] / (1.0f - q[i]) + 1.0f - q[i] / (1.0f - q[i]);
    for (unsigned i = 0; i < n; ++i)
        p[i] = p[i] <= q[i] ? below[i] : above[i];
}

// The same over a stretch with one pivot for all its phases: what depends on the pivot alone is
// worked out once (the very values the per-phase form gives), which leaves two divisions a phase.
[[gnu::always_inline]] inline void curveStretch (float* p, float pivot, unsigned n) noexcept
{
    const float q = std::clamp (pivot, 0.01f, 0.99f);
    const float rest = 1.0f - q;
    const float offset = q / rest;
    float below[stretch], above[stretch];
    for (unsigned i = 0; i < n; ++i)
        below[i] = p[i] * rest / q;
    for (unsigned i = 0; i < n; ++i)
        above[i] = p[i] * q / rest + 1.0f - offset;
    for (unsigned i = 0; i < n; ++i)
        p[i] = p[i] <= q ? below[i] : above[i];
}
} // namespace

float PhaseCurver::curve (float p, float pivot) noexcept
{
    const float q = std::clamp (pivot, 0.01f, 0.99f);
    if (p <= q)
        return p * (1.0f - q) / q;
    return p * q / (1.0f - q) + 1.0f - q / (1.0f - q);
}

namespace
{
// The pivots per sample, or one pivot for all when `pivots` is null.
BRIMTAL_AVX2_CLONES void curveBlock (float* p, unsigned n, const float* pivots, float pivot) noexcept
{
    for (unsigned start = 0; start < n; start += stretch)
    {
        if (pivots == nullptr)
            curveStretch (p + start, pivot, std::min (stretch, n - start));
        else
            curveStretch (p + start, pivots + start, std::min (stretch, n - start));
    }
}
} // namespace

void PhaseCurver::process (float* p, unsigned n, const PhaseCurverParameters& parameters)
{
    if (n == 0)
        return;

    const auto& pivot = parameters.pivot;
    if (pivot.useBuffer && ! isConstant (pivot.buffer, n))
        curveBlock (p, n, pivot.buffer, 0.0f);
    else
        curveBlock (p, n, nullptr, pivot.useBuffer ? pivot.buffer[0] : pivot.value);
}
