#include "engine/dsp/Noise.h"

#include "engine/dsp/CpuFeatures.h"

#include <cstring>

namespace VorkalDSP
{
namespace
{
constexpr uint32_t multiplier = 435898247u;
constexpr uint32_t increment = 382842987u;

#if defined(__GNUC__) || defined(__clang__)
// Eight consecutive states side by side, each moved on eight steps at a time.
typedef uint32_t States __attribute__ ((vector_size (32)));
typedef int32_t Magnitudes __attribute__ ((vector_size (32)));
typedef float Samples __attribute__ ((vector_size (32)));

constexpr unsigned lanes = 8;

// The step s -> a s + c taken `count` times, as one step (modulo 2^32).
constexpr uint32_t multiplierOf (unsigned count)
{
    uint32_t m = 1u;
    for (unsigned k = 0; k < count; ++k)
        m *= multiplier;
    return m;
}

constexpr uint32_t incrementOf (unsigned count)
{
    uint32_t c = 0u;
    for (unsigned k = 0; k < count; ++k)
        c = c * multiplier + increment;
    return c;
}
#endif

constexpr int32_t half = 1 << 30;
constexpr float scale = 1.0f / (float) half;
} // namespace

BRIMTAL_AVX2_CLONES void Noise::process (float* out, unsigned n) noexcept
{
    uint32_t s = state;
    unsigned i = 0;

#if defined(__GNUC__) || defined(__clang__)
    if (n >= lanes)
    {
        States run;
        for (unsigned l = 0; l < lanes; ++l)
        {
            run[l] = s;
            s = s * multiplier + increment;
        }
        for (; i + lanes <= n; i += lanes)
        {
            const Samples values = __builtin_convertvector ((Magnitudes) (run & 0x7fffffffu) - half, Samples) * scale;
            std::memcpy (out + i, &values, sizeof values);
            run = run * multiplierOf (lanes) + incrementOf (lanes);
        }
        s = run[0];
    }
#endif

    for (; i < n; ++i)
    {
        const auto magnitude = (int32_t) (s & 0x7fffffffu);
        out[i] = (float) (magnitude - half) * scale;
        s = s * multiplier + increment;
    }
    state = s;
}

void Noise::skip (uint64_t n) noexcept
{
    // n steps of s -> a s + c at once, by composing the step with itself (square and multiply,
    // everything modulo 2^32): a skipped block costs a few operations instead of one per sample.
    uint32_t totalMultiplier = 1u, totalIncrement = 0u;
    uint32_t stepMultiplier = multiplier, stepIncrement = increment;
    for (; n > 0; n >>= 1)
    {
        if ((n & 1u) != 0)
        {
            totalMultiplier *= stepMultiplier;
            totalIncrement = totalIncrement * stepMultiplier + stepIncrement;
        }
        stepIncrement = (stepMultiplier + 1u) * stepIncrement;
        stepMultiplier *= stepMultiplier;
    }
    state = totalMultiplier * state + totalIncrement;
}
} // namespace VorkalDSP
