#pragma once

// Phases in cycles, wrapped to their fractional part with the sign kept (x - trunc (x)).
// Running phases are kept in double precision so that cutting a passage into blocks of any
// size gives the same phases as one long block; they are handed on as floats.
//
// The block functions give exactly the values of the scalar ones; where every phase of the
// block is small enough for an integer conversion to be exact they take a form the compiler
// vectorises.

#include "engine/dsp/FloatBits.h"

#include <cmath>
#include <cstddef>
#include <cstdint>

inline double wrapPhase (double x) noexcept
{
    return x - std::trunc (x);
}

// A wrapped double phase as a float; a value that rounds up to a whole cycle becomes 0.
inline float toFloatPhase (double wrapped) noexcept
{
    const auto p = (float) wrapped;
    return p - std::trunc (p);
}

// x - trunc (x) for a float phase, in a form the compiler vectorises: truncating by integer
// conversion where that is exact; from 2^23 up every float is whole, and x - x gives the 0 (or
// the NaN of an infinity or NaN) that x - trunc (x) gives. The + 0 turns the -0 of a whole
// negative value into the +0 of x - trunc (x). The choices are made on the bits, so that no lane
// ever converts a value out of range.
inline float wrapFloatPhase (float x) noexcept
{
    const int32_t small = -(int32_t) (std::fabs (x) < 8388608.0f); // all ones or 0
    const float safe = floatFromBits (floatBits (x) & small);
    const auto truncated = (float) (int32_t) safe;
    const float whole = floatFromBits ((floatBits (truncated) & small) | (floatBits (x) & ~small));
    return (x - whole) + 0.0f;
}

// dst[i] = wrapFloatPhase (phases[i] + modulation[i]): a phase moved by a modulation, in one pass.
void addAndWrapPhases (const float* phases, const float* modulation, float* dst, std::size_t n) noexcept;

// out[i] = toFloatPhase (wrapPhase (phases[i])).
void toFloatPhases (const double* phases, float* out, std::size_t n) noexcept;

// out[i] = toFloatPhase (wrapPhase (start + i * increment)), i = 0 .. n - 1.
void rampPhases (double start, double increment, float* out, std::size_t n) noexcept;

// The same stretch of a ramp begun `first` steps earlier (first < 2^52):
// out[i] = toFloatPhase (wrapPhase (start + (first + i) * increment)), whatever stretch it is cut in.
void rampPhasesFrom (double start, uint64_t first, double increment, float* out, std::size_t n) noexcept;

// The running phases of several channels side by side, each exactly as it would be alone:
// channel c's sum starts at sums[c] and, before sample i >= 1, takes frequencies[c][i - 1] / rate,
// one rounding per step, in order; out[c][i] = toFloatPhase (wrapPhase (sum)). sums[c] ends as
// the sum at sample n - 1. With out null only the sums are made. The channels' chains of
// additions are independent, so the processor runs them at once rather than one after another.
void integratePhases (double* sums, const float* const* frequencies, double rate, float* const* out, std::size_t channels,
                      std::size_t n) noexcept;
