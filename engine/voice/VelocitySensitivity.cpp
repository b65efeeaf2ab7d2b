/*
 * Maps a 0..1 source linearly, so 0 becomes 1 - amount/100 and 1 stays 1.
 */
#include "engine/voice/VelocitySensitivity.h"

#include <algorithm>

const float* VelocitySensitivity::apply (const float* source, uint64_t n) noexcept
{
    // With amount 50, x and range are both 63.5, so a source of 0 gives 0.5.
    const auto x = (float) (127.0 - 1.27 * (double) amount);
    const float range = 127.0f - x;
    const float inverse = 1.0f / 127.0f;

    const auto count = (std::size_t) std::min<uint64_t> (n, kMaxBlockSize);
    for (std::size_t i = 0; i < count; ++i)
        buffer[i] = (source[i] * range + x) * inverse;
    return buffer;
}
