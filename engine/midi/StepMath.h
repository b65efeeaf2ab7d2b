#pragma once

// Number handling shared by the arpeggiator and its clock. Tempo and song position come from the
// host: a value that is not a number, zero or absurdly large must never reach a division or a
// float-to-integer conversion, which would be undefined behaviour on the audio thread.

#include "engine/dsp/RandomGenerator.h"

#include <cmath>
#include <cstdint>

// A tempo that divides safely and gives finite step lengths.
inline bool isUsableTempo (double bpm) noexcept
{
    return std::isfinite (bpm) && bpm > 0.0;
}

// Integer part of x, saturated to +-2^62; not-a-number gives 0.
inline int64_t saturatingTruncate (double x) noexcept
{
    constexpr double limit = 4611686018427387904.0; // 2^62, exact in a double
    if (! (x == x))
        return 0;
    if (x >= limit)
        return (int64_t) limit;
    if (x <= -limit)
        return -(int64_t) limit;
    return (int64_t) x;
}

inline int64_t saturatingFloor (double x) noexcept
{
    return saturatingTruncate (std::floor (x));
}

// Nearest integer, halves away from zero.
inline int64_t saturatingRound (double x) noexcept
{
    return saturatingTruncate (std::round (x));
}

inline int32_t saturatingInt32 (int64_t x) noexcept
{
    return (int32_t) (x < INT32_MIN ? INT32_MIN : (x > INT32_MAX ? INT32_MAX : x));
}

// Parameter values rounded the way the arpeggiator's settings take them: single precision,
// halves away from zero.
inline int32_t roundSetting (float value) noexcept
{
    return saturatingInt32 (saturatingRound (value));
}

// A step's probability gate, in tenths of a percent: 100 % always passes and 0 % never does.
// Only a real chance draws from the shared generator: a draw that cannot change the outcome
// would still shift every later random value by a block-size-dependent amount.
inline bool passesProbability (double percent) noexcept
{
    const int64_t tenths = saturatingRound (percent * 10.0);
    if (tenths >= 1000)
        return true;
    if (tenths <= 0)
        return false;
    return tenths > RandomGenerator::next() % 1000;
}
