#pragma once

// The engine's vector primitives: small element-wise loops over float arrays that the
// compiler vectorises. They stand where a platform vector library would be, are used only
// by the engine's DSP blocks and never allocate. Every function accepts any length and any
// alignment; in-place use (dst == src) is allowed wherever a function takes both.

#include <cstddef>

namespace vec
{
void set (float value, float* dst, std::size_t n);
void zero (float* dst, std::size_t n);
void copy (const float* src, float* dst, std::size_t n);
void move (const float* src, float* dst, std::size_t n); // overlapping ranges allowed

// dst[i] = offset + i * slope
void ramp (float offset, float slope, float* dst, std::size_t n);

void add (const float* a, const float* b, float* dst, std::size_t n);
void subtract (const float* a, const float* b, float* dst, std::size_t n); // a - b
void multiply (const float* a, const float* b, float* dst, std::size_t n);
void divide (const float* a, const float* b, float* dst, std::size_t n);   // a / b

void addConstant (const float* src, float k, float* dst, std::size_t n);
void subtractConstant (const float* src, float k, float* dst, std::size_t n); // src - k
void subtractFromConstant (float k, const float* src, float* dst, std::size_t n); // k - src
void multiplyConstant (const float* src, float k, float* dst, std::size_t n);
void divideConstant (const float* src, float k, float* dst, std::size_t n);

void minimum (const float* a, const float* b, float* dst, std::size_t n);
void maximum (const float* a, const float* b, float* dst, std::size_t n);
void clamp (const float* src, float low, float high, float* dst, std::size_t n);
void thresholdLessThan (const float* src, float level, float* dst, std::size_t n); // max (src, level)
void thresholdGreaterThan (const float* src, float level, float* dst, std::size_t n); // min (src, level)
void abs (const float* src, float* dst, std::size_t n);

float maxAbs (const float* src, std::size_t n);
void minMax (const float* src, std::size_t n, float& lowest, float& highest);
float sum (const float* src, std::size_t n);

void square (const float* src, float* dst, std::size_t n);
void sqrt (const float* src, float* dst, std::size_t n);
void pow (const float* src, float exponent, float* dst, std::size_t n);
void exp (const float* src, float* dst, std::size_t n);
void ln (const float* src, float* dst, std::size_t n);
void tanh (const float* src, float* dst, std::size_t n);
void sin (const float* src, float* dst, std::size_t n);
void cos (const float* src, float* dst, std::size_t n);
void tan (const float* src, float* dst, std::size_t n);

// Phase wrap to the fractional part, keeping the sign: x - trunc (x).
void wrapPhase (const float* src, float* dst, std::size_t n);
} // namespace vec
