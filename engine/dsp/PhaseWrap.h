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
