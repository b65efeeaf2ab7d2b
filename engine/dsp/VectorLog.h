#pragma once

// Natural log of a block of floats, several elements at a time, giving the bits of the C
// library's logf. The modulation routing turns hertz into note numbers through log and back
// through exp on every sample of a route into a pitch, so a last-bit difference here would
// reach the oscillators' phases; the block form therefore takes the C library's steps on Linux
// (glibc: x = 2^k z with z near 1, z looked up in a table of 16 entries holding 1/c and log c,
// then log (z/c) from a cubic in z/c - 1, all in double precision). Its fused form (on
// processors with FMA) and its plain form give the same bits for every float, so the block
// form has one set of steps for both. Zero, negatives, denormals, infinities and NaNs go to
// std::log itself.
//
// Contract: dst[i] = std::log (src[i]) bit for bit on glibc; elsewhere within an ulp. In place
// is allowed. Nothing allocates.

#include <cstddef>

void lnBlock (const float* src, float* dst, std::size_t n) noexcept;
