#include "engine/dsp/VectorLog.h"

#include "engine/dsp/LaneBlock.h"

#include <cmath>
#include <cstdint>

namespace
{
#if defined(__GNUC__) || defined(__clang__)
// log x = k ln 2 + log c + log (z / c), where x = 2^k z with z in [0x1.66p-1, 0x1.66p0) and c
// near the middle of the sixteenth of that range z falls in; log (z / c) = r + a2 r^2 + a1 r^3
// + a0 r^4 with r = z / c - 1. The constants and the table are those of the C library.
constexpr double ln2 = 0x1.62e42fefa39efp-1;
constexpr double a0 = -0x1.00ea348b88334p-2;
constexpr double a1 = 0x1.5575b0be00b6ap-2;
constexpr double a2 = -0x1.ffffef20a4123p-2;

// 1 / c, and log c rounded to double.
constexpr double invC[16] = {
    0x1.661ec79f8f3bep+0, 0x1.571ed4aaf883dp+0, 0x1.49539f0f010bp+0,  0x1.3c995b0b80385p+0,
    0x1.30d190c8864a5p+0, 0x1.25e227b0b8eap+0,  0x1.1bb4a4a1a343fp+0, 0x1.12358f08ae5bap+0,
    0x1.0953f419900a7p+0, 0x1p+0,               0x1.e608cfd9a47acp-1, 0x1.ca4b31f026aap-1,
    0x1.b2036576afce6p-1, 0x1.9c2d163a1aa2dp-1, 0x1.886e6037841edp-1, 0x1.767dcf5534862p-1,
};
constexpr double logC[16] = {
    -0x1.57bf7808caadep-2, -0x1.2bef0a7c06ddbp-2, -0x1.01eae7f513a67p-2, -0x1.b31d8a68224e9p-3,
    -0x1.6574f0ac07758p-3, -0x1.1aa2bc79c81p-3,   -0x1.a4e76ce8c0e5ep-4, -0x1.1973c5a611cccp-4,
    -0x1.252f438e10c1ep-5, 0x0p+0,                0x1.aa5aa5df25984p-5,  0x1.c5e53aa362eb4p-4,
    0x1.526e57720db08p-3,  0x1.bc2860d22477p-3,   0x1.1058bc8a07ee1p-2,  0x1.4043057b6ee09p-2,
};

// The bits of 0x1.66p-1, where the table's range begins.
constexpr int32_t rangeStart = 0x3f330000;

struct LnLanes
{
    template <typename F, typename I, typename D>
    [[gnu::always_inline]] F operator() (F x) const noexcept
    {
        const I bits = (I) x;
        const I offset = bits - rangeStart; // no overflow: the lanes hold positive normals only
        const I k = offset >> 23;
        const I index = (offset >> 19) & 15;
        const I exponentBits = (I) {} - 0x00800000; // 0xff800000 in every lane
        const F z = (F) (bits - (offset & exponentBits));

        D invc, logc;
        for (std::size_t l = 0; l < sizeof (I) / sizeof (int32_t); ++l)
        {
            invc[l] = invC[index[l]];
            logc[l] = logC[index[l]];
        }

        // The library's own order of steps; nothing is fused (see VectorLog.h).
        const D r = __builtin_convertvector (z, D) * invc - 1.0;
        const D y0 = logc + __builtin_convertvector (k, D) * ln2;
        const D r2 = r * r;
        D y = a1 * r + a2;
        y = a0 * r2 + y;
        y = y * r2 + (y0 + r);
        return __builtin_convertvector (y, F);
    }
};
#endif
} // namespace

void lnBlock (const float* src, float* dst, std::size_t n) noexcept
{
#if defined(__GNUC__) || defined(__clang__)
    // Positive normal floats; everything else is the library's own business.
    const auto positiveNormal = [] (int32_t bits) { return (uint32_t) bits - 0x00800000u < 0x7f000000u; };
    LaneBlock::map (src, dst, n, LnLanes {}, positiveNormal, [] (float x) { return std::log (x); });
#else
    for (std::size_t i = 0; i < n; ++i)
        dst[i] = std::log (src[i]);
#endif
}
