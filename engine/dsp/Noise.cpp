#include "engine/dsp/Noise.h"

namespace VorkalDSP
{
void Noise::process (float* out, unsigned n) noexcept
{
    constexpr int32_t half = 1 << 30;
    constexpr float scale = 1.0f / (float) half;

    uint32_t s = state;
    for (unsigned i = 0; i < n; ++i)
    {
        const auto magnitude = (int32_t) (s & 0x7fffffffu);
        out[i] = (float) (magnitude - half) * scale;
        s = s * 435898247u + 382842987u;
    }
    state = s;
}
} // namespace VorkalDSP
