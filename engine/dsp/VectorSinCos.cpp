/*
 * sinBlock and cosBlock share one template, whose flag picks the function. On x86 dispatch builds,
 * every call chooses from CpuFeatures between an AVX2 path taking eight floats a step and an SSE
 * path taking four. Each path widens to double, reduces x to a quadrant and a remainder, evaluates
 * both polynomials, selects and signs one by the quadrant, and rounds back to float. A group
 * holding any element above largeTop, and the leftover tail, go element by element to std::sin or
 * std::cos, and tiny elements take x or 1 directly. Other builds call the scalar functions for
 * every element.
 */
#include "engine/dsp/VectorSinCos.h"

#include "engine/dsp/CpuFeatures.h"

#include <cmath>
#include <cstdint>

#if BRIMTAL_X86_DISPATCH
#include <immintrin.h>
#endif

namespace
{
#if BRIMTAL_X86_DISPATCH
// The C library's constants: x = n pi/2 + r with n = round (x 2/pi) (2/pi scaled by 2^24 for
// an integer rounding), then sin r = r + s1 r^3 + r^7 (s2 + s3 r^2) and
// cos r = c0 + c1 r^2 + c2 r^4 + r^6 (c3 + c4 r^2). In quadrants 1 and 2 the sine's argument
// is negated and in quadrants 2 and 3 the cosine's result.
constexpr double hpiInv = 0x1.45f306dc9c883p+23;
constexpr double hpi = 0x1.921fb54442d18p+0;
constexpr double c0 = 0x1.0000000000000p+0;
constexpr double c1 = -0x1.ffffffd0c621cp-2;
constexpr double c2 = 0x1.55553e1068f19p-5;
constexpr double c3 = -0x1.6c087e89a359dp-10;
constexpr double c4 = 0x1.99343027bf8c3p-16;
constexpr double s1 = -0x1.555545995a603p-3;
constexpr double s2 = 0x1.1107605230bc4p-7;
constexpr double s3 = -0x1.994eb3774cf24p-13;

// Both limits are compared with top: the float's bits shifted right by 20 with the sign masked
// off. That is the exponent and the first three mantissa bits, which order magnitudes.
constexpr int32_t tinyTop = 0x397;    // |x| < 2^-12: sin x = x, cos x = 1
constexpr int32_t largeTop = 0x42e;   // from 120 up the library reduces differently
constexpr uint64_t signBit = 0x8000000000000000ull;

// Two lanes of the baseline form: the library's unfused steps.
template <bool cosine>
inline __m128d sinCosPair (__m128d x) noexcept
{
    // Adding 0x800000, half of 2^24, before the arithmetic shift by 24 rounds to the nearest n.
    // Example, x = 1: the product truncates to 10680707, plus 8388608 is 19069315, and the shift
    // gives n = 1 and xr = 1 - pi/2, about -0.5708. Quadrant 1 is odd, so sin takes the cosine
    // polynomial: cos (-0.5708) is about 0.8415, which is sin 1.
    __m128i n = _mm_cvttpd_epi32 (_mm_mul_pd (x, _mm_set1_pd (hpiInv)));
    n = _mm_srai_epi32 (_mm_add_epi32 (n, _mm_set1_epi32 (0x800000)), 24);
    const __m128d xr = _mm_sub_pd (x, _mm_mul_pd (_mm_cvtepi32_pd (n), _mm_set1_pd (hpi)));
    const __m128d x2 = _mm_mul_pd (xr, xr);

    // Each lane's quadrant bits as 64-bit masks.
    const __m128i wide = _mm_shuffle_epi32 (n, _MM_SHUFFLE (1, 1, 0, 0));
    // The conversion leaves the two n in 32-bit lanes 0 and 1. The shuffle copies each into both
    // halves of its 64-bit lane, so the 32-bit compare yields a full mask per double.
    const auto bit = [&wide] (__m128i value, int b) {
        return _mm_castsi128_pd (_mm_cmpeq_epi32 (_mm_and_si128 (value, _mm_set1_epi32 (b)), _mm_set1_epi32 (b)));
    };
    const __m128d odd = bit (wide, 1);
    const __m128d cosineNegated = bit (wide, 2);
    // Bit 1 of n + 1 is set when n mod 4 is 1 or 2, and bit 1 of n when it is 2 or 3. Two's
    // complement keeps this right for negative n.
    const __m128d sineNegated = bit (_mm_add_epi32 (wide, _mm_set1_epi32 (1)), 2);

    const __m128d sign = _mm_castsi128_pd (_mm_set1_epi64x ((int64_t) signBit));
    const __m128d xs = _mm_xor_pd (xr, _mm_and_pd (sineNegated, sign));
    const __m128d x3 = _mm_mul_pd (x2, xs);
    const __m128d sinHigh = _mm_add_pd (_mm_set1_pd (s2), _mm_mul_pd (x2, _mm_set1_pd (s3)));
    const __m128d x7 = _mm_mul_pd (x2, x3);
    const __m128d sinLow = _mm_add_pd (xs, _mm_mul_pd (x3, _mm_set1_pd (s1)));
    const __m128d sine = _mm_add_pd (sinLow, _mm_mul_pd (x7, sinHigh));

    const __m128d x4 = _mm_mul_pd (x2, x2);
    // The sums are grouped in the library's unfused order; regrouping them would change last bits.
    const __m128d cosLow = _mm_add_pd (_mm_add_pd (_mm_set1_pd (c0), _mm_mul_pd (x2, _mm_set1_pd (c1))), _mm_mul_pd (x4, _mm_set1_pd (c2)));
    const __m128d cosHigh = _mm_add_pd (_mm_set1_pd (c3), _mm_mul_pd (x2, _mm_set1_pd (c4)));
    const __m128d x6 = _mm_mul_pd (x2, x4);
    __m128d cosineValue = _mm_add_pd (cosLow, _mm_mul_pd (x6, cosHigh));
    cosineValue = _mm_xor_pd (cosineValue, _mm_and_pd (cosineNegated, sign));

    // sin x is the sine polynomial in even quadrants, cos x in odd ones.
    const __m128d takeSine = cosine ? odd : _mm_andnot_pd (odd, _mm_castsi128_pd (_mm_set1_epi32 (-1)));
    // There is no SSE blend instruction here, so the select is built from and, andnot and or.
    return _mm_or_pd (_mm_and_pd (takeSine, sine), _mm_andnot_pd (takeSine, cosineValue));
}

template <bool cosine>
void sinCosBaseline (const float* src, float* dst, std::size_t n) noexcept
{
    std::size_t i = 0;
    for (; i + 4 <= n; i += 4)
    {
        const __m128 y = _mm_loadu_ps (src + i);
        const __m128i top = _mm_and_si128 (_mm_srli_epi32 (_mm_castps_si128 (y), 20), _mm_set1_epi32 (0x7ff));
        // Any lane above largeTop sends all four elements to the scalar functions. Infinities and
        // NaNs have the largest top values, so they always go this way.
        if (_mm_movemask_epi8 (_mm_cmpgt_epi32 (top, _mm_set1_epi32 (largeTop))) != 0)
        {
            for (std::size_t k = i; k < i + 4; ++k)
                dst[k] = cosine ? std::cos (src[k]) : std::sin (src[k]);
            continue;
        }
        const __m128 low = _mm_cvtpd_ps (sinCosPair<cosine> (_mm_cvtps_pd (y)));
        const __m128 high = _mm_cvtpd_ps (sinCosPair<cosine> (_mm_cvtps_pd (_mm_movehl_ps (y, y))));
        const __m128 result = _mm_movelh_ps (low, high);
        // Lanes with top at most tinyTop, zero and denormals among them, skip the polynomial. For
        // sine they take y itself, which keeps the sign of -0.
        const __m128 tiny = _mm_castsi128_ps (_mm_cmplt_epi32 (top, _mm_set1_epi32 (tinyTop + 1)));
        const __m128 tinyValue = cosine ? _mm_set1_ps (1.0f) : y;
        _mm_storeu_ps (dst + i, _mm_or_ps (_mm_and_ps (tiny, tinyValue), _mm_andnot_ps (tiny, result)));
    }
    for (; i < n; ++i)
        dst[i] = cosine ? std::cos (src[i]) : std::sin (src[i]);
}

BRIMTAL_TARGET_AVX2 inline __m256d hasBit (__m256i value, int64_t b) noexcept
{
    return _mm256_castsi256_pd (_mm256_cmpeq_epi64 (_mm256_and_si256 (value, _mm256_set1_epi64x (b)), _mm256_set1_epi64x (b)));
}

// Four lanes of the FMA form, fused where the library's is.
template <bool cosine>
BRIMTAL_TARGET_AVX2 inline __m256d sinCosQuad (__m256d x) noexcept
{
    __m128i n = _mm256_cvttpd_epi32 (_mm256_mul_pd (x, _mm256_set1_pd (hpiInv)));
    n = _mm_srai_epi32 (_mm_add_epi32 (n, _mm_set1_epi32 (0x800000)), 24);
    // The fused step rounds x - n hpi once, where the baseline rounds the product and then the
    // difference, so the two forms can differ in the last bits of xr.
    const __m256d xr = _mm256_fnmadd_pd (_mm256_cvtepi32_pd (n), _mm256_set1_pd (hpi), x);
    const __m256d x2 = _mm256_mul_pd (xr, xr);

    // Sign extension to 64 bits lets 64-bit compares give whole-lane masks, and it keeps the low
    // bits of a negative n.
    const __m256i wide = _mm256_cvtepi32_epi64 (n);
    const __m256d odd = hasBit (wide, 1);
    const __m256d cosineNegated = hasBit (wide, 2);
    const __m256d sineNegated = hasBit (_mm256_add_epi64 (wide, _mm256_set1_epi64x (1)), 2);

    const __m256d sign = _mm256_castsi256_pd (_mm256_set1_epi64x ((int64_t) signBit));
    const __m256d xs = _mm256_xor_pd (xr, _mm256_and_pd (sineNegated, sign));
    const __m256d x3 = _mm256_mul_pd (x2, xs);
    const __m256d sinHigh = _mm256_fmadd_pd (x2, _mm256_set1_pd (s3), _mm256_set1_pd (s2));
    const __m256d x7 = _mm256_mul_pd (x2, x3);
    const __m256d sinLow = _mm256_fmadd_pd (x3, _mm256_set1_pd (s1), xs);
    const __m256d sine = _mm256_fmadd_pd (x7, sinHigh, sinLow);

    const __m256d x4 = _mm256_mul_pd (x2, x2);
    const __m256d cosLow = _mm256_fmadd_pd (x4, _mm256_set1_pd (c2), _mm256_fmadd_pd (x2, _mm256_set1_pd (c1), _mm256_set1_pd (c0)));
    const __m256d cosHigh = _mm256_fmadd_pd (x2, _mm256_set1_pd (c4), _mm256_set1_pd (c3));
    const __m256d x6 = _mm256_mul_pd (x2, x4);
    __m256d cosineValue = _mm256_fmadd_pd (x6, cosHigh, cosLow);
    cosineValue = _mm256_xor_pd (cosineValue, _mm256_and_pd (cosineNegated, sign));

    const __m256d takeSine = cosine ? odd : _mm256_andnot_pd (odd, _mm256_castsi256_pd (_mm256_set1_epi64x (-1)));
    // blendv picks the sine polynomial in lanes whose takeSine sign bit is set.
    return _mm256_blendv_pd (cosineValue, sine, takeSine);
}

template <bool cosine>
BRIMTAL_TARGET_AVX2 void sinCosWide (const float* src, float* dst, std::size_t n) noexcept
{
    std::size_t i = 0;
    for (; i + 8 <= n; i += 8)
    {
        const __m256 y = _mm256_loadu_ps (src + i);
        const __m256i top = _mm256_and_si256 (_mm256_srli_epi32 (_mm256_castps_si256 (y), 20), _mm256_set1_epi32 (0x7ff));
        if (_mm256_movemask_epi8 (_mm256_cmpgt_epi32 (top, _mm256_set1_epi32 (largeTop))) != 0)
        {
            for (std::size_t k = i; k < i + 8; ++k)
                dst[k] = cosine ? std::cos (src[k]) : std::sin (src[k]);
            continue;
        }
        const __m128 low = _mm256_cvtpd_ps (sinCosQuad<cosine> (_mm256_cvtps_pd (_mm256_castps256_ps128 (y))));
        const __m128 high = _mm256_cvtpd_ps (sinCosQuad<cosine> (_mm256_cvtps_pd (_mm256_extractf128_ps (y, 1))));
        const __m256 result = _mm256_set_m128 (high, low);
        // tinyTop + 1 > top means top <= tinyTop, the same test the baseline makes.
        const __m256 tiny = _mm256_castsi256_ps (_mm256_cmpgt_epi32 (_mm256_set1_epi32 (tinyTop + 1), top));
        const __m256 tinyValue = cosine ? _mm256_set1_ps (1.0f) : y;
        _mm256_storeu_ps (dst + i, _mm256_blendv_ps (result, tinyValue, tiny));
    }
    for (; i < n; ++i)
        dst[i] = cosine ? std::cos (src[i]) : std::sin (src[i]);
}

template <bool cosine>
void sinCosBlock (const float* src, float* dst, std::size_t n) noexcept
{
    // The check runs on every call, so a single block never mixes the two forms.
    if (CpuFeatures::hasAvx2Fma())
        sinCosWide<cosine> (src, dst, n);
    else
        sinCosBaseline<cosine> (src, dst, n);
}
#else
template <bool cosine>
void sinCosBlock (const float* src, float* dst, std::size_t n) noexcept
{
    for (std::size_t i = 0; i < n; ++i)
        dst[i] = cosine ? std::cos (src[i]) : std::sin (src[i]);
}
#endif
} // namespace

void sinBlock (const float* src, float* dst, std::size_t n) noexcept
{
    sinCosBlock<false> (src, dst, n);
}

void cosBlock (const float* src, float* dst, std::size_t n) noexcept
{
    sinCosBlock<true> (src, dst, n);
}
