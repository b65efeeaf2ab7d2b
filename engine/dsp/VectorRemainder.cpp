#include "engine/dsp/VectorRemainder.h"

#include "engine/dsp/CpuFeatures.h"

#include <cmath>

namespace
{
#if BRIMTAL_X86_DISPATCH
BRIMTAL_TARGET_AVX2 void remainderFused (const double* x, double divisor, double* out, std::size_t n) noexcept
{
    const double limit = std::fabs (divisor);
    for (std::size_t i = 0; i < n; ++i)
    {
        const double v = x[i];
        const double q = std::trunc (v / divisor);
        const double r = __builtin_fma (-q, divisor, v);
        // The right quotient leaves what fmod leaves, exactly; a quotient one off (a rounded
        // division) leaves a value outside fmod's range, which rounding cannot bring back in.
        const bool fits = std::fabs (r) < limit && std::signbit (r) == std::signbit (v);
        out[i] = fits && r != 0.0 ? r : std::fmod (v, divisor);
    }
}
#endif
} // namespace

void remainderBlock (const double* x, double divisor, double* out, std::size_t n) noexcept
{
#if BRIMTAL_X86_DISPATCH
    if (CpuFeatures::hasAvx2Fma() && std::isfinite (divisor) && divisor != 0.0)
    {
        remainderFused (x, divisor, out, n);
        return;
    }
#endif
    for (std::size_t i = 0; i < n; ++i)
        out[i] = std::fmod (x[i], divisor);
}
