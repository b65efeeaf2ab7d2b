#pragma once

// sin and cos of a block of floats, several elements at a time, giving the bits of the C
// library's sinf and cosf: the algorithm of the C library on Linux (glibc: the argument reduced
// by the nearest multiple of pi/2 in double precision, then a short polynomial for sine or
// cosine by quadrant), step for step, fused where the library uses its FMA form. Elements of
// 120 and beyond in magnitude, infinities and NaNs go to std::sin and std::cos themselves.
//
// Contract: dst[i] = std::sin (src[i]) (std::cos) bit for bit on glibc; in place is allowed;
// nothing allocates.

#include <cstddef>

void sinBlock (const float* src, float* dst, std::size_t n) noexcept;
void cosBlock (const float* src, float* dst, std::size_t n) noexcept;
