#include "engine/dsp/VectorExp.h"

#include "engine/dsp/CpuFeatures.h"

#include <cmath>
#include <cstdint>
#include <cstring>

#if BRIMTAL_X86_DISPATCH
#include <immintrin.h>
#endif

namespace
{
// exp (x) = 2^(k / 32) * 2^(r / 32) with x * 32 / ln 2 = k + r, |r| <= 1/2; the second factor is
// 1 + c2 r + c1 r^2 + c0 r^3. The constants and the table are those of the C library.
constexpr double invLn2N = 0x1.71547652b82fep+5; // 32 / ln 2
constexpr double shift = 0x1.8p+52;              // adding it rounds to an integer
constexpr double c0 = 0x1.c6af84b912394p-20;
constexpr double c1 = 0x1.ebfce50fac4f3p-13;
constexpr double c2 = 0x1.62e42ff0c52d6p-6;

// The bits of 2^(i / 32), less i << 47, so that adding k << 47 puts the exponent in place.
alignas (64) constexpr uint64_t powers[32] = {
    0x3ff0000000000000, 0x3fefd9b0d3158574, 0x3fefb5586cf9890f, 0x3fef9301d0125b51,
    0x3fef72b83c7d517b, 0x3fef54873168b9aa, 0x3fef387a6e756238, 0x3fef1e9df51fdee1,
    0x3fef06fe0a31b715, 0x3feef1a7373aa9cb, 0x3feedea64c123422, 0x3feece086061892d,
    0x3feebfdad5362a27, 0x3feeb42b569d4f82, 0x3feeab07dd485429, 0x3feea47eb03a5585,
    0x3feea09e667f3bcd, 0x3fee9f75e8ec5f74, 0x3feea11473eb0187, 0x3feea589994cce13,
    0x3feeace5422aa0db, 0x3feeb737b0cdc5e5, 0x3feec49182a3f090, 0x3feed503b23e255d,
    0x3feee89f995ad3ad, 0x3feeff76f2fb5e47, 0x3fef199bdd85529c, 0x3fef3720dcef9069,
    0x3fef5818dcfba487, 0x3fef7c97337b9b5f, 0x3fefa4afa2a490da, 0x3fefd0765b6e4540,
};

// Below 80 in magnitude (the library's own test on the top 12 bits) the common path applies.
constexpr uint32_t specialTop = 0x42a;

// One element the plain way: the lanes' reference and their fallback.
template <bool scaled>
inline float scaledExp (float x, float inScale, float outScale) noexcept
{
    return scaled ? std::exp (x * inScale) * outScale : std::exp (x);
}

#if BRIMTAL_X86_DISPATCH
// Four elements, unfused: z = x 32/ln2, k = round (z), r = z - k, then the cubic.
inline __m128d expPair (__m128d x) noexcept
{
    const __m128d z = _mm_mul_pd (x, _mm_set1_pd (invLn2N));
    __m128d kd = _mm_add_pd (z, _mm_set1_pd (shift));
    const __m128i ki = _mm_castpd_si128 (kd);
    kd = _mm_sub_pd (kd, _mm_set1_pd (shift));
    const __m128d r = _mm_sub_pd (z, kd);

    const auto k0 = (uint64_t) _mm_cvtsi128_si64 (ki);
    const auto k1 = (uint64_t) _mm_cvtsi128_si64 (_mm_unpackhi_epi64 (ki, ki));
    const __m128i t = _mm_add_epi64 (_mm_set_epi64x ((int64_t) powers[k1 & 31], (int64_t) powers[k0 & 31]), _mm_slli_epi64 (ki, 47));
    const __m128d s = _mm_castsi128_pd (t);

    const __m128d y2 = _mm_add_pd (_mm_mul_pd (_mm_set1_pd (c2), r), _mm_set1_pd (1.0));
    const __m128d z0 = _mm_add_pd (_mm_mul_pd (_mm_set1_pd (c0), r), _mm_set1_pd (c1));
    const __m128d r2 = _mm_mul_pd (r, r);
    const __m128d y = _mm_add_pd (_mm_mul_pd (z0, r2), y2);
    return _mm_mul_pd (y, s);
}

// Whether any of four elements needs the library's own handling.
inline bool anySpecial (__m128i bits) noexcept
{
    const __m128i top = _mm_and_si128 (_mm_srli_epi32 (bits, 20), _mm_set1_epi32 (0x7ff));
    return _mm_movemask_epi8 (_mm_cmpgt_epi32 (top, _mm_set1_epi32 ((int) specialTop - 1))) != 0;
}

// With `scaled` the element is x * inScale going in and the result times outScale coming out,
// both products rounded to float, as two passes around the exp would give.
template <bool scaled>
void expBaseline (const float* src, float* dst, std::size_t n, float inScale, float outScale) noexcept
{
    const __m128 in = _mm_set1_ps (inScale);
    const __m128 out = _mm_set1_ps (outScale);
    std::size_t i = 0;
    for (; i + 4 <= n; i += 4)
    {
        __m128 x = _mm_loadu_ps (src + i);
        if (scaled)
            x = _mm_mul_ps (x, in);
        if (anySpecial (_mm_castps_si128 (x)))
        {
            for (std::size_t k = i; k < i + 4; ++k)
                dst[k] = scaledExp<scaled> (src[k], inScale, outScale);
            continue;
        }
        const __m128 low = _mm_cvtpd_ps (expPair (_mm_cvtps_pd (x)));
        const __m128 high = _mm_cvtpd_ps (expPair (_mm_cvtps_pd (_mm_movehl_ps (x, x))));
        __m128 y = _mm_movelh_ps (low, high);
        if (scaled)
            y = _mm_mul_ps (y, out);
        _mm_storeu_ps (dst + i, y);
    }
    for (; i < n; ++i)
        dst[i] = scaledExp<scaled> (src[i], inScale, outScale);
}

// Eight elements, fused as the library's FMA form is: k = round (x 32/ln2 + shift) in one
// rounding, r = x 32/ln2 - k in one rounding, the cubic in fused steps. The table is read with
// single loads, which some processors run faster than their gather instruction.
BRIMTAL_TARGET_AVX2 inline __m256d expQuad (__m256d x) noexcept
{
    const __m256d invLn2 = _mm256_set1_pd (invLn2N);
    __m256d kd = _mm256_fmadd_pd (invLn2, x, _mm256_set1_pd (shift));
    const __m256i ki = _mm256_castpd_si256 (kd);
    kd = _mm256_sub_pd (kd, _mm256_set1_pd (shift));
    const __m256d r = _mm256_fmsub_pd (invLn2, x, kd);

    alignas (32) uint64_t k[4];
    _mm256_store_si256 (reinterpret_cast<__m256i*> (k), ki);
    const __m256i looked = _mm256_setr_epi64x ((int64_t) powers[k[0] & 31], (int64_t) powers[k[1] & 31], (int64_t) powers[k[2] & 31], (int64_t) powers[k[3] & 31]);
    const __m256i t = _mm256_add_epi64 (looked, _mm256_slli_epi64 (ki, 47));
    const __m256d s = _mm256_castsi256_pd (t);

    const __m256d z = _mm256_fmadd_pd (r, _mm256_set1_pd (c0), _mm256_set1_pd (c1));
    const __m256d r2 = _mm256_mul_pd (r, r);
    __m256d y = _mm256_fmadd_pd (r, _mm256_set1_pd (c2), _mm256_set1_pd (1.0));
    y = _mm256_fmadd_pd (z, r2, y);
    return _mm256_mul_pd (y, s);
}

template <bool scaled>
BRIMTAL_TARGET_AVX2 void expWide (const float* src, float* dst, std::size_t n, float inScale, float outScale) noexcept
{
    const __m256 in = _mm256_set1_ps (inScale);
    const __m256 out = _mm256_set1_ps (outScale);
    std::size_t i = 0;
    for (; i + 8 <= n; i += 8)
    {
        __m256 x = _mm256_loadu_ps (src + i);
        if (scaled)
            x = _mm256_mul_ps (x, in);
        const __m256i top = _mm256_and_si256 (_mm256_srli_epi32 (_mm256_castps_si256 (x), 20), _mm256_set1_epi32 (0x7ff));
        if (_mm256_movemask_epi8 (_mm256_cmpgt_epi32 (top, _mm256_set1_epi32 ((int) specialTop - 1))) != 0)
        {
            for (std::size_t k = i; k < i + 8; ++k)
                dst[k] = scaledExp<scaled> (src[k], inScale, outScale);
            continue;
        }
        const __m128 low = _mm256_cvtpd_ps (expQuad (_mm256_cvtps_pd (_mm256_castps256_ps128 (x))));
        const __m128 high = _mm256_cvtpd_ps (expQuad (_mm256_cvtps_pd (_mm256_extractf128_ps (x, 1))));
        __m256 y = _mm256_set_m128 (high, low);
        if (scaled)
            y = _mm256_mul_ps (y, out);
        _mm256_storeu_ps (dst + i, y);
    }
    for (; i < n; ++i)
        dst[i] = scaledExp<scaled> (src[i], inScale, outScale);
}
#endif

template <bool scaled>
void expBlockOf (const float* src, float* dst, std::size_t n, float inScale, float outScale) noexcept
{
#if BRIMTAL_X86_DISPATCH
    if (CpuFeatures::hasAvx2Fma())
        expWide<scaled> (src, dst, n, inScale, outScale);
    else
        expBaseline<scaled> (src, dst, n, inScale, outScale);
#else
    for (std::size_t i = 0; i < n; ++i)
        dst[i] = scaledExp<scaled> (src[i], inScale, outScale);
#endif
}
} // namespace

void expBlock (const float* src, float* dst, std::size_t n) noexcept
{
    expBlockOf<false> (src, dst, n, 1.0f, 1.0f);
}

void expScaledBlock (const float* src, float inScale, float outScale, float* dst, std::size_t n) noexcept
{
    expBlockOf<true> (src, dst, n, inScale, outScale);
}
