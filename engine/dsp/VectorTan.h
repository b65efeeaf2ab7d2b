#pragma once

// tan of a block of floats, several elements at a time, giving the bits of the C library's tanf:
// the algorithm of the C library on Linux (glibc: beyond pi/4 the argument is reduced by the
// nearest multiple of pi/2 in double precision and split into two floats; then the
// single-precision kernel with its odd polynomial and its branches near pi/4 and for the
// reciprocal), step for step, as the library has a single form for every processor. Elements of
// 120 and beyond in magnitude, infinities and NaNs go to std::tan itself.
//
// Contract: dst[i] = std::tan (src[i]) bit for bit on glibc; in place is allowed; nothing
// allocates.

#include <cstddef>

void tanBlock (const float* src, float* dst, std::size_t n) noexcept;
