#pragma once

// What the processor the engine runs on offers beyond the x86-64 baseline (SSE2), asked once.
// The engine is built for the baseline; a few hot loops have a second form for AVX2 with FMA,
// chosen at start-up when the processor has both (and the operating system saves their
// registers). The C library's maths functions make the same choice for their own fused forms.

#if (defined(__x86_64__) || defined(_M_X64)) && (defined(__GNUC__) || defined(__clang__))
#define BRIMTAL_X86_DISPATCH 1
// A function compiled for AVX2 and FMA besides the baseline; call it only when hasAvx2Fma().
#define BRIMTAL_TARGET_AVX2 __attribute__ ((target ("avx2,fma")))
// A function compiled twice, for the baseline and for AVX2; the loader picks the form for the
// processor when the library loads. The engine never fuses a multiply and an add on its own
// (engine/CMakeLists.txt), so both forms give the same numbers. The sanitizer builds keep the
// baseline form alone: ThreadSanitizer cannot run the loader's choice before it has started.
// So does clang (the fuzzing build): it makes the choice only for callers that see the
// attribute, and the engine's headers declare plain functions.
#if ! defined(BRIMTAL_NO_AVX2_CLONES) && ! defined(__clang__)
#define BRIMTAL_AVX2_CLONES __attribute__ ((target_clones ("avx2", "default")))
#else
#define BRIMTAL_AVX2_CLONES
#endif
#else
#define BRIMTAL_X86_DISPATCH 0
#define BRIMTAL_TARGET_AVX2
#define BRIMTAL_AVX2_CLONES
#endif

namespace CpuFeatures
{
// True when AVX2 and FMA can be used; the answer is worked out once per process.
bool hasAvx2Fma() noexcept;
} // namespace CpuFeatures
