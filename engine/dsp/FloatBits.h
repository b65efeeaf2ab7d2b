#pragma once

// A float's bit pattern as an integer and back. The vectorised loops make their choices on bits
// (masks, magnitudes), where the compiler does not turn them into branches.

#include <cstdint>
#include <cstring>

inline int32_t floatBits (float x) noexcept
{
    int32_t bits;
    std::memcpy (&bits, &x, sizeof bits);
    return bits;
}

inline float floatFromBits (int32_t bits) noexcept
{
    float x;
    std::memcpy (&x, &bits, sizeof x);
    return x;
}
