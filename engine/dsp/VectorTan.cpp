#include "engine/dsp/VectorTan.h"

#include "engine/dsp/LaneBlock.h"

#include <cmath>
#include <cstdint>
#include <cstring>

namespace
{
#if defined(__GNUC__) || defined(__clang__)
// One template serves the baseline and the AVX2 form (LaneBlock.h).
// The C library's constants: its reduction by pi/2 (shared with its sine and cosine) and the
// kernel's pi/4 split in two, and T0 .. T12 of tan x = x + T0 x^3 + T1 x^5 + ...
constexpr double hpiInv = 0x1.45f306dc9c883p+23; // 2/pi scaled by 2^24 for an integer rounding
constexpr double hpi = 0x1.921fb54442d18p+0;
constexpr float pio4 = 7.8539812565e-01f;
constexpr float pio4Low = 3.7748947079e-08f;
constexpr float t0 = 3.3333334327e-01f, t1 = 1.3333334029e-01f, t2 = 5.3968254477e-02f, t3 = 2.1869488060e-02f,
                t4 = 8.8632395491e-03f, t5 = 3.5920790397e-03f, t6 = 1.4562094584e-03f, t7 = 5.8804126456e-04f,
                t8 = 2.4646313977e-04f, t9 = 7.8179444245e-05f, t10 = 7.1407252108e-05f, t11 = -1.8558637748e-05f,
                t12 = 2.5907305826e-05f;

// The kernel: tan (x + y) for |x + y| up to about pi/4, or -1 / tan (x + y) when iy is -1.
template <typename F, typename I>
[[gnu::always_inline]] inline F kernel (F x, F y, I iy) noexcept
{
    const I hx = (I) x;
    const I ix = hx & 0x7fffffff;
    const F one = (F) {} + 1.0f;
    const F iyFloat = __builtin_convertvector (iy, F);
    const F signOfX = __builtin_convertvector (1 - ((hx >> 30) & 2), F);

    // Below 2^-13: x itself, or -1/x (1/|x| for a zero).
    const F absolute = (F) ix;
    const F tinyResult = ((ix | (iy + 1)) == 0) ? one / absolute : (iy == 1 ? x : -1.0f / x);

    // From 0.6744 on: tan (pi/4 - x) with the argument made positive.
    const I big = ix >= 0x3f2ca140;
    const F bx = hx < 0 ? -x : x;
    const F by = hx < 0 ? -y : y;
    const F folded = (pio4Low - by) + (pio4 - bx);
    const F foldedTinyResult = __builtin_convertvector ((1 - ((hx >> 30) & 2)) * iy, F) * (1.0f - __builtin_convertvector (2 * iy, F) * folded);
    const I foldedTiny = (I) (folded) & 0x7fffffff;

    const F px = big ? folded : x;
    const F py = big ? (F) {} : y;
    const F z = px * px;
    const F w = z * z;
    const F s = px * z;
    const F v = ((((t12 * w + t10) * w + t8) * w + t6) * w + t4) * w + t2;
    const F r0 = ((((t11 * w + t9) * w + t7) * w + t5) * w + t3) * w + t1;
    const F r = py + ((v * z + r0) * s + py) * z;
    const F rr = t0 * s + r;
    const F sum = px + rr;

    const F bigResult = signOfX * (iyFloat - (px - (sum * sum / (sum + iyFloat) - rr) + (px - (sum * sum / (sum + iyFloat) - rr))));

    // -1 / (x + r), worked out with the high parts of both so no accuracy is lost.
    const F high = (F) ((I) sum & (int32_t) 0xfffff000);
    const F low = rr - (high - px);
    const F reciprocal = -1.0f / sum;
    const F t = (F) ((I) reciprocal & (int32_t) 0xfffff000);
    const F minusReciprocal = t + ((t * high + 1.0f) + low * t) * reciprocal;

    F result = iy == 1 ? sum : minusReciprocal;
    result = big ? (foldedTiny < 0x39000000 ? foldedTinyResult : bigResult) : result;
    return ix < 0x39000000 ? tinyResult : result;
}

template <typename F, typename I, typename D>
[[gnu::always_inline]] inline F tanLanes (F x) noexcept
{
    const I ix = (I) x & 0x7fffffff;

    // Beyond pi/4: x = n pi/2 + (high + low), in double precision, the remainder split in two.
    const D xd = __builtin_convertvector (x, D);
    const I n = (__builtin_convertvector (xd * hpiInv, I) + 0x800000) >> 24;
    const D reduced = xd - __builtin_convertvector (n, D) * hpi;
    const F high = __builtin_convertvector (reduced, F);
    const F low = __builtin_convertvector (reduced - __builtin_convertvector (high, D), F);

    const I near = ix <= 0x3f490fda;
    const I iy = near ? (I) {} + 1 : 1 - ((n + n) & 2);
    return kernel<F, I> (near ? x : high, near ? (F) {} : low, iy);
}

struct TanLanes
{
    template <typename F, typename I, typename D>
    [[gnu::always_inline]] F operator() (F x) const noexcept
    {
        return tanLanes<F, I, D> (x);
    }
};
#endif
} // namespace

void tanBlock (const float* src, float* dst, std::size_t n) noexcept
{
    // Below 120 (and finite) the lanes serve; beyond, the library reduces differently.
#if defined(__GNUC__) || defined(__clang__)
    const auto belowLarge = [] (int32_t bits) { return ((bits >> 20) & 0x7ff) <= 0x42e; };
#else
    const auto belowLarge = [] (int32_t) { return true; };
    struct TanLanes {};
#endif
    LaneBlock::map (src, dst, n, TanLanes {}, belowLarge, [] (float x) { return std::tan (x); });
}
