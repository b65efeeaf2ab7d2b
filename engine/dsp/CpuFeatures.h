#pragma once

// What the processor the engine runs on offers beyond the x86-64 baseline (SSE2), asked once.
// The engine is built for the baseline; a few hot loops have a second form for AVX2 with FMA,
// chosen at start-up when the processor has both (and the operating system saves their
// registers). The C library's maths functions make the same choice for their own fused forms.

#if (defined(__x86_64__) || defined(_M_X64)) && (defined(__GNUC__) || defined(__clang__))
#define BRIMTAL_X86_DISPATCH 1
// A function compiled for AVX2 and FMA besides the baseline; call it only when cpuHasAvx2Fma().
#define BRIMTAL_TARGET_AVX2 __attribute__ ((target ("avx2,fma")))
#else
#define BRIMTAL_X86_DISPATCH 0
#define BRIMTAL_TARGET_AVX2
#endif

namespace CpuFeatures
{
// True when AVX2 and FMA can be used; the answer is worked out once per process.
bool hasAvx2Fma() noexcept;
} // namespace CpuFeatures
