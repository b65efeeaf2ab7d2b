#pragma once

// std::fmod of a block of doubles by one divisor. fmod is exact (its result is always
// representable), so with a fused multiply-add the remainder x - q d of the right quotient q comes
// out in one rounding that changes nothing: the AVX2 form (FMA, chosen at start-up) takes the
// quotient from a division, keeps every element whose remainder lies where fmod's must (the sign
// of x, below d in magnitude) and hands any other element, and the whole block on other
// processors, to std::fmod itself.
//
// Contract: out[i] = std::fmod (x[i], divisor) bit for bit; in place is allowed; nothing
// allocates.

#include <cstddef>

void remainderBlock (const double* x, double divisor, double* out, std::size_t n) noexcept;
