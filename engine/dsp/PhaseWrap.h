#pragma once

// Phases in cycles, wrapped to their fractional part with the sign kept (x - trunc (x)).
// Running phases are kept in double precision so that cutting a passage into blocks of any
// size gives the same phases as one long block; they are handed on as floats.
//
// The block functions give exactly the values of the scalar ones; where every phase of the
// block is small enough for an integer conversion to be exact they take a form the compiler
// vectorises.

#include <cmath>
#include <cstddef>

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

// out[i] = toFloatPhase (wrapPhase (phases[i])).
void toFloatPhases (const double* phases, float* out, std::size_t n) noexcept;

// out[i] = toFloatPhase (wrapPhase (start + i * increment)), i = 0 .. n - 1.
void rampPhases (double start, double increment, float* out, std::size_t n) noexcept;

// The running phases of several channels side by side, each exactly as it would be alone:
// channel c's sum starts at sums[c] and, before sample i >= 1, takes frequencies[c][i - 1] / rate,
// one rounding per step, in order; out[c][i] = toFloatPhase (wrapPhase (sum)). sums[c] ends as
// the sum at sample n - 1. With out null only the sums are made. The channels' chains of
// additions are independent, so the processor runs them at once rather than one after another.
void integratePhases (double* sums, const float* const* frequencies, double rate, float* const* out, std::size_t channels,
                      std::size_t n) noexcept;
