#pragma once

// exp of a block of floats, several elements at a time, giving the same bits as the C
// library's expf. The engine's pitch runs through exp (note numbers to hertz) into every
// oscillator's running phase, where a last-bit difference would slowly add up; so the block form
// uses the algorithm of the C library on Linux (glibc: 2^(k/32) from a table of 32 entries
// times a cubic in the remainder, in double precision) step for step, in the fused form the
// library picks on processors with FMA and the unfused one elsewhere. Elements of 80 and
// beyond in magnitude, infinities and NaNs go to std::exp itself.
//
// Contract: dst[i] = std::exp (src[i]) bit for bit on glibc; elsewhere within half an ulp and
// a bit. In place is allowed. Nothing allocates.

#include <cstddef>

void expBlock (const float* src, float* dst, std::size_t n) noexcept;

// dst[i] = std::exp (src[i] * inScale) * outScale, each product rounded to float: the same bits as
// a pass multiplying by inScale, expBlock and a pass multiplying by outScale, in one pass.
void expScaledBlock (const float* src, float inScale, float outScale, float* dst, std::size_t n) noexcept;
