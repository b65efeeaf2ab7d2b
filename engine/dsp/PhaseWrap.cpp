#include "engine/dsp/PhaseWrap.h"
#include "engine/dsp/CpuFeatures.h"

#include <algorithm>
#include <cstdint>

#if BRIMTAL_X86_DISPATCH
#include <immintrin.h>
#endif

namespace
{
// Below this magnitude a phase converts to a 32-bit integer exactly, with room to spare.
constexpr double smallPhase = 1073741824.0; // 2^30

// toFloatPhase (wrapPhase (x)) for |x| < 2^31, with truncation by integer conversion. The
// + 0 turns the -0 of a whole negative value into the +0 that x - trunc (x) gives.
inline float floatPhaseOfSmall (double x) noexcept
{
    const double wrapped = (x - (double) (int32_t) x) + 0.0;
    const auto p = (float) wrapped; // -1 .. 1
    return (p - (float) (int32_t) p) + 0.0f;
}

// At most this many channels' chains run side by side.
constexpr std::size_t lanes = 4;

// The plain form: the additions of the lanes interleaved, each lane's in order; the sums of a
// stretch are kept and then wrapped and narrowed channel by channel.
template <bool writePhases>
void integrateLanes (double* sums, const float* const* f, double rate, float* const* out, std::size_t channels, std::size_t n) noexcept
{
    constexpr std::size_t stretch = 64;
    double runs[lanes][stretch];
    double s[lanes];
    std::copy (sums, sums + channels, s);
    for (std::size_t start = 0; start < n; start += stretch)
    {
        const std::size_t m = std::min (stretch, n - start);
        std::size_t k = 0;
        if (start == 0)
        {
            for (std::size_t c = 0; c < channels; ++c)
                runs[c][0] = s[c];
            k = 1;
        }
        for (; k < m; ++k)
        {
            for (std::size_t c = 0; c < channels; ++c)
            {
                s[c] += f[c][start + k - 1] / rate;
                runs[c][k] = s[c];
            }
        }
        if (writePhases)
            for (std::size_t c = 0; c < channels; ++c)
                toFloatPhases (runs[c], out[c] + start, m);
    }
    std::copy (s, s + channels, sums);
}

#if BRIMTAL_X86_DISPATCH
// toFloatPhase (wrapPhase (x)) on four phases, by the very same steps (trunc is a rounding
// instruction here, so no range limits the form).
BRIMTAL_TARGET_AVX2 inline __m128 floatPhases (__m256d x) noexcept
{
    const __m128 p = _mm256_cvtpd_ps (_mm256_sub_pd (x, _mm256_round_pd (x, _MM_FROUND_TO_ZERO | _MM_FROUND_NO_EXC)));
    return _mm_sub_ps (p, _mm_round_ps (p, _MM_FROUND_TO_ZERO | _MM_FROUND_NO_EXC));
}

// Four channels, one per lane (fewer repeat the last one: a repeated lane writes the very
// numbers of the one it repeats). Four samples of the four channels are read, turned so that
// a register holds one sample of every channel, summed, wrapped and narrowed, and turned back.
template <bool writePhases>
BRIMTAL_TARGET_AVX2 void integrateQuad (double* sums, const float* const* frequencies, double rate, float* const* phases,
                                        std::size_t channels, std::size_t n) noexcept
{
    const float* f[lanes];
    float* out[lanes];
    alignas (32) double s[lanes];
    for (std::size_t c = 0; c < lanes; ++c)
    {
        const std::size_t from = std::min (c, channels - 1);
        f[c] = frequencies[from];
        out[c] = writePhases ? phases[from] : nullptr;
        s[c] = sums[from];
        if (writePhases)
            out[c][0] = toFloatPhase (wrapPhase (s[c]));
    }

    const __m256d r = _mm256_set1_pd (rate);
    __m256d sum = _mm256_load_pd (s);
    std::size_t i = 1;
    for (; i + 4 <= n; i += 4)
    {
        __m128 f0 = _mm_loadu_ps (f[0] + i - 1), f1 = _mm_loadu_ps (f[1] + i - 1);
        __m128 f2 = _mm_loadu_ps (f[2] + i - 1), f3 = _mm_loadu_ps (f[3] + i - 1);
        _MM_TRANSPOSE4_PS (f0, f1, f2, f3);
        const __m256d s0 = sum = _mm256_add_pd (sum, _mm256_div_pd (_mm256_cvtps_pd (f0), r));
        const __m256d s1 = sum = _mm256_add_pd (sum, _mm256_div_pd (_mm256_cvtps_pd (f1), r));
        const __m256d s2 = sum = _mm256_add_pd (sum, _mm256_div_pd (_mm256_cvtps_pd (f2), r));
        const __m256d s3 = sum = _mm256_add_pd (sum, _mm256_div_pd (_mm256_cvtps_pd (f3), r));
        if (! writePhases)
            continue;

        __m128 p0 = floatPhases (s0), p1 = floatPhases (s1), p2 = floatPhases (s2), p3 = floatPhases (s3);
        _MM_TRANSPOSE4_PS (p0, p1, p2, p3);
        _mm_storeu_ps (out[0] + i, p0);
        _mm_storeu_ps (out[1] + i, p1);
        _mm_storeu_ps (out[2] + i, p2);
        _mm_storeu_ps (out[3] + i, p3);
    }

    _mm256_store_pd (s, sum);
    for (; i < n; ++i)
    {
        for (std::size_t c = 0; c < lanes; ++c)
        {
            s[c] += f[c][i - 1] / rate;
            if (writePhases)
                out[c][i] = toFloatPhase (wrapPhase (s[c]));
        }
    }
    std::copy (s, s + channels, sums);
}
#endif

template <bool writePhases>
void integrateGroup (double* sums, const float* const* f, double rate, float* const* out, std::size_t channels, std::size_t n) noexcept
{
#if BRIMTAL_X86_DISPATCH
    if (CpuFeatures::hasAvx2Fma())
    {
        integrateQuad<writePhases> (sums, f, rate, out, channels, n);
        return;
    }
#endif
    integrateLanes<writePhases> (sums, f, rate, out, channels, n);
}
} // namespace

BRIMTAL_AVX2_CLONES void toFloatPhases (const double* phases, float* out, std::size_t n) noexcept
{
    // The range is checked on the phases narrowed to floats (in `out` for the moment), where
    // the check vectorises; narrowing keeps every phase at or above 2^30 at or above it.
    for (std::size_t i = 0; i < n; ++i)
        out[i] = (float) phases[i];
    unsigned large = 0;
    for (std::size_t i = 0; i < n; ++i)
        large |= ! (std::fabs (out[i]) < (float) smallPhase); // also NaN

    if (large != 0)
    {
        for (std::size_t i = 0; i < n; ++i)
            out[i] = toFloatPhase (wrapPhase (phases[i]));
        return;
    }

    for (std::size_t i = 0; i < n; ++i)
        out[i] = floatPhaseOfSmall (phases[i]);
}

BRIMTAL_AVX2_CLONES void rampPhases (double start, double increment, float* out, std::size_t n) noexcept
{
    if (! (std::fabs (start) + (double) n * std::fabs (increment) < smallPhase) || n > (std::size_t) INT32_MAX)
    {
        for (std::size_t i = 0; i < n; ++i)
            out[i] = toFloatPhase (wrapPhase (start + (double) i * increment));
        return;
    }

    const auto count = (int32_t) n;
    for (int32_t i = 0; i < count; ++i)
        out[i] = floatPhaseOfSmall (start + (double) i * increment);
}

BRIMTAL_AVX2_CLONES void rampPhasesFrom (double start, uint64_t first, double increment, float* out, std::size_t n) noexcept
{
    const auto step = (double) first; // whole numbers below 2^52 add exactly
    if (! (std::fabs (start) + (step + (double) n) * std::fabs (increment) < smallPhase) || n > (std::size_t) INT32_MAX)
    {
        for (std::size_t i = 0; i < n; ++i)
            out[i] = toFloatPhase (wrapPhase (start + (step + (double) i) * increment));
        return;
    }

    const auto count = (int32_t) n;
    for (int32_t i = 0; i < count; ++i)
        out[i] = floatPhaseOfSmall (start + (step + (double) i) * increment);
}

void integratePhases (double* sums, const float* const* frequencies, double rate, float* const* out, std::size_t channels,
                      std::size_t n) noexcept
{
    if (n == 0)
        return;
    for (std::size_t c = 0; c < channels; c += lanes)
    {
        const std::size_t group = std::min (lanes, channels - c);
        if (out != nullptr)
            integrateGroup<true> (sums + c, frequencies + c, rate, out + c, group, n);
        else
            integrateGroup<false> (sums + c, frequencies + c, rate, nullptr, group, n);
    }
}

BRIMTAL_AVX2_CLONES void addAndWrapPhases (const float* phases, const float* modulation, float* dst, std::size_t n) noexcept
{
    for (std::size_t i = 0; i < n; ++i)
        dst[i] = wrapFloatPhase (phases[i] + modulation[i]);
}
