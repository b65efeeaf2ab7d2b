#include "engine/voice/VelocitySensitivity.h"

const float* VelocitySensitivity::apply (const float* source, uint64_t n) noexcept
{
    const auto x = (float) (127.0 - 1.27 * (double) amount);
    const float range = 127.0f - x;
    const float inverse = 1.0f / 127.0f;

    for (uint64_t i = 0; i < n && i < kMaxBlockSize; ++i)
        buffer[i] = (source[i] * range + x) * inverse;
    return buffer;
}
