#include "engine/dsp/VectorTanh.h"

#include "engine/dsp/LaneBlock.h"

#include <cmath>
#include <cstdint>
#include <cstring>

namespace
{
#if defined(__GNUC__) || defined(__clang__)
// One template serves the baseline (four lanes) and the AVX2 form (eight lanes), with exactly
// the same single-precision steps (LaneBlock.h).
typedef uint32_t Uints4 __attribute__ ((vector_size (16)));
typedef uint32_t Uints8 __attribute__ ((vector_size (32)));

// Exponent arithmetic wraps in unsigned lanes: the lanes a select throws away (|x| from 22 up)
// carry k far beyond the float's range, where signed lanes would overflow.
template <typename I> struct UnsignedLanes;
template <> struct UnsignedLanes<LaneBlock::Ints4> { using type = Uints4; };
template <> struct UnsignedLanes<LaneBlock::Ints8> { using type = Uints8; };

// The C library's constants (its expm1: x = k ln2 + r with ln 2 split in two parts, then
// expm1 r from a rational correction with Q1 .. Q5).
constexpr float invLn2 = 1.4426950216e+00f;
constexpr float ln2High = 6.9313812256e-01f;
constexpr float ln2Low = 9.0580006145e-06f;
constexpr float q1 = -3.3333335072e-02f;
constexpr float q2 = 1.5873016091e-03f;
constexpr float q3 = -7.9365076090e-05f;
constexpr float q4 = 4.0082177293e-06f;
constexpr float q5 = -2.0109921195e-07f;
constexpr float tiny = 1.0e-30f;

// expm1 of the arguments tanh hands it: 2|x| for |x| in [1, 22) and -2|x| for |x| below 1, so
// k is 0, -1, -2 or from 3 up (the library's branch for k = 1 is never taken).
template <typename F, typename I>
[[gnu::always_inline]] inline F expm1ForTanh (F x) noexcept
{
    const I bits = (I) x;
    const I hx = bits & 0x7fffffff;
    const I general = hx > 0x3f851591;                  // |x| beyond 1.5 ln 2
    const I nearLn2 = (hx > 0x3eb17218) & ~general;      // |x| beyond ln 2 / 2: k = -1 here

    const F half = (F) (bits < 0 ? (I) ((F) {} - 0.5f) : (I) ((F) {} + 0.5f));
    I k = __builtin_convertvector (half + invLn2 * x, I);
    k = general ? k : (nearLn2 ? (I) {} - 1 : (I) {});
    const F kf = __builtin_convertvector (k, F);

    const F high = general ? x - ln2High * kf : x + ln2High;
    const F low = general ? kf * ln2Low : (F) {} - ln2Low;
    const F reduced = high - low;
    const F c = (high - reduced) - low;
    const I k0 = k == 0;
    const F r = k0 ? x : reduced;

    const F hfx = r * 0.5f;
    const F hxs = r * hfx;
    const F r1 = ((((q5 * hxs + q4) * hxs + q3) * hxs + q2) * hxs + q1) * hxs + 1.0f;
    const F t = 3.0f - hfx * r1;
    const F e = ((r1 - t) / (6.0f - t * r)) * hxs;

    const F whenK0 = r - (r * e - hxs);
    const F e2 = (r * (e - c) - c) - hxs;
    const F whenKMinus1 = (r - e2) * 0.5f - 0.5f;

    // 2^k times a value near 1, by adding k to its exponent.
    using U = typename UnsignedLanes<I>::type;
    const U exponentK = (U) k << 23;
    const F powerMinusK = (F) ((127u << 23) - exponentK);
    const I far = (k <= -2) | (k > 56);
    const I near = (k >= 2) & (k <= 22);
    F y = far ? 1.0f - (e2 - r) : (near ? (1.0f - powerMinusK) - (e2 - r) : (r - (e2 + powerMinusK)) + 1.0f);
    y = (F) ((U) y + exponentK);
    const F scaled = far ? y - 1.0f : y;

    const F result = k0 ? whenK0 : (k == -1 ? whenKMinus1 : scaled);
    return hx <= 0x32ffffff ? x : result; // below 2^-25 expm1 x is x
}

template <typename F, typename I>
[[gnu::always_inline]] inline F tanhLanes (F v) noexcept
{
    const I jx = (I) v;
    const I ix = jx & 0x7fffffff;
    const F ax = (F) ix;
    const I atLeastOne = ix > 0x3f7fffff;

    const F t = expm1ForTanh<F, I> (atLeastOne ? ax + ax : ax * -2.0f);
    F z = atLeastOne ? 1.0f - 2.0f / (t + 2.0f) : -t / (t + 2.0f);
    z = ix > 0x41afffff ? (F) {} + (1.0f - tiny) : z; // from 22 up: +-1
    const F signed_ = jx < 0 ? -z : z;
    return ix <= 0x23ffffff ? v * (1.0f + v) : signed_; // below 2^-55 (and 0): x (1 + x)
}

struct TanhLanes
{
    template <typename F, typename I, typename D>
    [[gnu::always_inline]] F operator() (F x) const noexcept
    {
        return tanhLanes<F, I> (x);
    }
};
#endif
} // namespace

void tanhBlock (const float* src, float* dst, std::size_t n) noexcept
{
#if defined(__GNUC__) || defined(__clang__)
    const auto finite = [] (int32_t bits) { return (bits & 0x7fffffff) <= 0x7f7fffff; };
#else
    const auto finite = [] (int32_t) { return true; };
    struct TanhLanes {};
#endif
    LaneBlock::map (src, dst, n, TanhLanes {}, finite, [] (float x) { return std::tanh (x); });
}
