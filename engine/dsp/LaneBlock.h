#pragma once

// A block of floats mapped through a function written once for the compiler's vector types:
// four lanes in the baseline form, eight in the AVX2 form (chosen at start-up, CpuFeatures.h).
// A group of lanes holding any element the lane function does not cover goes through the
// scalar function instead, element by element, as does the tail of the block.
//
// Use: LaneBlock::map (src, dst, n, Lanes {}, covered, scalar), where Lanes has
// `template <typename F, typename I, typename D> F operator() (F x) const` over float, int32 and
// double lanes of one width, covered (int32_t bits) says whether the lanes cover an element, and
// scalar (float) is the function itself. Without the compiler's vector types the scalar function
// serves alone.

#include "engine/dsp/CpuFeatures.h"

#include <cstddef>
#include <cstdint>
#include <cstring>

#if defined(__GNUC__) && ! defined(__clang__)
// The eight-lane types only ever travel inside the AVX2 form, whose callees are all inlined, so
// no such vector crosses a call without the wide registers: the compiler's note does not apply.
#pragma GCC diagnostic ignored "-Wpsabi"
#endif

namespace LaneBlock
{
#if defined(__GNUC__) || defined(__clang__)
typedef float Floats4 __attribute__ ((vector_size (16)));
typedef int32_t Ints4 __attribute__ ((vector_size (16)));
typedef double Doubles4 __attribute__ ((vector_size (32)));
typedef float Floats8 __attribute__ ((vector_size (32)));
typedef int32_t Ints8 __attribute__ ((vector_size (32)));
typedef double Doubles8 __attribute__ ((vector_size (64)));

template <typename F, typename I, typename D, std::size_t lanes, typename Lanes, typename Covered, typename Scalar>
[[gnu::always_inline]] inline void mapLanes (const float* src, float* dst, std::size_t n, Lanes function, Covered covered, Scalar scalar) noexcept
{
    std::size_t i = 0;
    for (; i + lanes <= n; i += lanes)
    {
        F x;
        std::memcpy (&x, src + i, sizeof x);
        const I bits = (I) x;
        bool all = true;
        for (std::size_t l = 0; l < lanes; ++l)
            all = all && covered (bits[l]);
        if (! all)
        {
            for (std::size_t k = i; k < i + lanes; ++k)
                dst[k] = scalar (src[k]);
            continue;
        }
        const F y = function.template operator()<F, I, D> (x);
        std::memcpy (dst + i, &y, sizeof y);
    }
    for (; i < n; ++i)
        dst[i] = scalar (src[i]);
}

#if BRIMTAL_X86_DISPATCH
template <typename Lanes, typename Covered, typename Scalar>
BRIMTAL_TARGET_AVX2 void mapWide (const float* src, float* dst, std::size_t n, Lanes function, Covered covered, Scalar scalar) noexcept
{
    mapLanes<Floats8, Ints8, Doubles8, 8> (src, dst, n, function, covered, scalar);
}
#endif

template <typename Lanes, typename Covered, typename Scalar>
void map (const float* src, float* dst, std::size_t n, Lanes function, Covered covered, Scalar scalar) noexcept
{
#if BRIMTAL_X86_DISPATCH
    if (CpuFeatures::hasAvx2Fma())
    {
        mapWide (src, dst, n, function, covered, scalar);
        return;
    }
#endif
    mapLanes<Floats4, Ints4, Doubles4, 4> (src, dst, n, function, covered, scalar);
}
#else
template <typename Lanes, typename Covered, typename Scalar>
void map (const float* src, float* dst, std::size_t n, Lanes, Covered, Scalar scalar) noexcept
{
    for (std::size_t i = 0; i < n; ++i)
        dst[i] = scalar (src[i]);
}
#endif
} // namespace LaneBlock
