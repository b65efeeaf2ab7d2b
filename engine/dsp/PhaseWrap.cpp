#include "engine/dsp/PhaseWrap.h"
#include "engine/dsp/CpuFeatures.h"

#include <cstdint>

namespace
{
// Below this magnitude a phase converts to a 32-bit integer exactly, with room to spare.
constexpr double smallPhase = 1073741824.0; // 2^30

// toFloatPhase (wrapPhase (x)) for |x| < 2^31, with truncation by integer conversion. The
// + 0 turns the -0 of a whole negative value into the +0 that x - trunc (x) gives.
inline float floatPhaseOfSmall (double x) noexcept
{
    const double wrapped = (x - (double) (int32_t) x) + 0.0;
    const auto p = (float) wrapped; // -1 .. 1
    return (p - (float) (int32_t) p) + 0.0f;
}
} // namespace

BRIMTAL_AVX2_CLONES void toFloatPhases (const double* phases, float* out, std::size_t n) noexcept
{
    // The range is checked on the phases narrowed to floats (in `out` for the moment), where
    // the check vectorises; narrowing keeps every phase at or above 2^30 at or above it.
    for (std::size_t i = 0; i < n; ++i)
        out[i] = (float) phases[i];
    unsigned large = 0;
    for (std::size_t i = 0; i < n; ++i)
        large |= ! (std::fabs (out[i]) < (float) smallPhase); // also NaN

    if (large != 0)
    {
        for (std::size_t i = 0; i < n; ++i)
            out[i] = toFloatPhase (wrapPhase (phases[i]));
        return;
    }

    for (std::size_t i = 0; i < n; ++i)
        out[i] = floatPhaseOfSmall (phases[i]);
}

BRIMTAL_AVX2_CLONES void rampPhases (double start, double increment, float* out, std::size_t n) noexcept
{
    if (! (std::fabs (start) + (double) n * std::fabs (increment) < smallPhase) || n > (std::size_t) INT32_MAX)
    {
        for (std::size_t i = 0; i < n; ++i)
            out[i] = toFloatPhase (wrapPhase (start + (double) i * increment));
        return;
    }

    const auto count = (int32_t) n;
    for (int32_t i = 0; i < count; ++i)
        out[i] = floatPhaseOfSmall (start + (double) i * increment);
}
