#pragma once

// Phases in cycles, wrapped to their fractional part with the sign kept (x - trunc (x)).
// Running phases are kept in double precision so that cutting a passage into blocks of any
// size gives the same phases as one long block; they are handed on as floats.

#include <cmath>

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
