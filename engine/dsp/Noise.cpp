#include "engine/dsp/Noise.h"

namespace VorkalDSP
{
namespace
{
constexpr uint32_t multiplier = 435898247u;
constexpr uint32_t increment = 382842987u;
} // namespace

void Noise::process (float* out, unsigned n) noexcept
{
    constexpr int32_t half = 1 << 30;
    constexpr float scale = 1.0f / (float) half;

    uint32_t s = state;
    for (unsigned i = 0; i < n; ++i)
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
