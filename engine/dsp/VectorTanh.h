#pragma once

// tanh of a block of floats, several elements at a time, giving the bits of the C library's
// tanhf: the algorithm of the C library on Linux (glibc's single-precision tanh over its expm1:
// reduction by the nearest multiple of ln 2 and a rational correction, with the branches of
// each range), step for step in single precision, as the library has a single form for every
// processor. Infinities and NaNs go to std::tanh itself.
//
// Contract: dst[i] = std::tanh (src[i]) bit for bit on glibc; in place is allowed; nothing
// allocates.

#include <cstddef>

void tanhBlock (const float* src, float* dst, std::size_t n) noexcept;
