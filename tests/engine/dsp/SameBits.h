#pragma once

// The engine's fast paths promise the very numbers of the plain arithmetic they replace, sign of
// zero included; a NaN matches any NaN.

#include <cmath>
#include <cstdint>
#include <cstring>

inline bool sameBits (float a, float b)
{
    if (std::isnan (a) || std::isnan (b))
        return std::isnan (a) && std::isnan (b);
    uint32_t x, y;
    std::memcpy (&x, &a, sizeof x);
    std::memcpy (&y, &b, sizeof y);
    return x == y;
}
