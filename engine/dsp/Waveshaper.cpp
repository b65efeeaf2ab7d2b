/*
 * Shapes a block in place: it adds the offset, runs each sample through the curve that type picks,
 * then optionally adds the ripple term and high-passes through the DC filter. applyCurve carries
 * each curve as a lambda, so the constant-or-buffer choice for the drive is made once per block
 * rather than per sample. The DC filter is the only memory here; prepare() passes the channel
 * count and rate on to it, and reset() clears it.
 */
#include "engine/dsp/Waveshaper.h"

#include <algorithm>
#include <cmath>

namespace
{
constexpr float pi = 3.14159265358979323846f;

float clampUnit (float x) noexcept { return std::clamp (x, -1.0f, 1.0f); }

// One loop for every curve: the drive is read per sample only when it comes as a buffer.
template <typename Curve>
void applyCurve (float* x, unsigned n, const ModulatableValue& drive, Curve curve)
{
    if (drive.useBuffer)
        for (unsigned i = 0; i < n; ++i)
            x[i] = curve (x[i], drive.buffer[i]);
    else
        for (unsigned i = 0; i < n; ++i)
            x[i] = curve (x[i], drive.value);
}

// With a buffer, this is true only when all n drives are zero; one nonzero sample makes the
// rational curve run over the whole block.
bool driveIsZero (const ModulatableValue& drive, unsigned n)
{
    if (! drive.useBuffer)
        return drive.value == 0.0f;
    return std::all_of (drive.buffer, drive.buffer + n, [] (float d) { return d == 0.0f; });
}

// Soft-knee limiter in decibels, with the drive as threshold T. Below -T the gain is 0 dB. Between
// -T and T the gain follows a quadratic knee that reaches -T dB at level T. Above T the gain is
// -level, so the output magnitude is 1. Example, T = 6: an input at 0 dB gets -(6)^2/24 = -1.5 dB.
// The 1e-6 floor keeps log10 off zero.
float limiterGain (float x, float threshold) noexcept
{
    const float level = 20.0f * std::log10 (std::max (std::fabs (x), 1.0e-6f));
    float gain;
    if (level <= -threshold)
        gain = 0.0f;
    else if (level < threshold)
        gain = -(level + threshold) * (level + threshold) / (4.0f * threshold);
    else
        gain = -level;
    return x * std::pow (10.0f, gain / 20.0f);
}
} // namespace

Waveshaper::Waveshaper()
{
    dcFilter.type = 1; // high-pass
}

void Waveshaper::prepare (int newNumChannels, double newSampleRate)
{
    ProcessBlock::prepare (newNumChannels, newSampleRate);
    dcFilter.prepare (newNumChannels, newSampleRate);
}

void Waveshaper::reset()
{
    dcFilter.reset();
}

void Waveshaper::process (float* x, unsigned n, unsigned channel, const WaveshaperParameters& p)
{
    if (n == 0)
        return;

    // The offset is in percent, so 50 adds 0.5 before the curve.
    for (unsigned i = 0; i < n; ++i)
        x[i] += 0.01f * p.offset.at (i);

    const auto& drive = p.drive;

    switch (type)
    {
        case clip:
            applyCurve (x, n, drive, [] (float v, float) { return clampUnit (v); });
            break;
        // Scaled so that a clamped input of 1 gives 1.5 * 2/3 = 1, with a slope of 1.5 at zero.
        case cubic:
            applyCurve (x, n, drive, [] (float v, float) {
                const float c = clampUnit (v);
                return 1.5f * (c - c * c * c / 3.0f);
            });
            break;
        // Dividing by tanh(g) keeps an input of 1 at 1 for every drive; a drive of 0 still gives g
        // = 0.5.
        case hyperbolicTangent:
            applyCurve (x, n, drive, [] (float v, float d) {
                const float g = 10.0f * d + 0.5f;
                return std::tanh (g * v) / std::tanh (g);
            });
            break;
        // Each half saturates toward 1 on its own, symmetric about zero. It is not normalised, so
        // at drive 0 an input of 1 gives 1 - e^-0.5, about 0.39.
        case exponential:
            applyCurve (x, n, drive, [] (float v, float d) {
                const float g = 10.0f * d + 0.5f;
                return (1.0f - std::exp (-g * std::max (v, 0.0f))) + (std::exp (g * std::min (v, 0.0f)) - 1.0f);
            });
            break;
        case sine:
            applyCurve (x, n, drive, [] (float v, float) { return std::sin (pi * v / 2.0f); });
            break;
        // Chebyshev polynomials, which turn a full-scale cosine into its 2nd to 5th harmonic.
        // Outside -1..1 they grow fast, hence the clamp. These curves ignore the drive.
        case chebyshev2:
            applyCurve (x, n, drive, [] (float v, float) { return clampUnit (2.0f * v * v - 1.0f); });
            break;
        case chebyshev3:
            applyCurve (x, n, drive, [] (float v, float) { return clampUnit (4.0f * v * v * v - 3.0f * v); });
            break;
        case chebyshev4:
            applyCurve (x, n, drive, [] (float v, float) {
                const float v2 = v * v;
                return clampUnit (8.0f * v2 * v2 - 8.0f * v2 + 1.0f);
            });
            break;
        case chebyshev5:
            applyCurve (x, n, drive, [] (float v, float) {
                const float v2 = v * v;
                return clampUnit (16.0f * v2 * v2 * v - 20.0f * v2 * v + 5.0f * v);
            });
            break;
        // This curve keeps 0 and ±1 fixed for any drive: at |v| = 1 the denominator becomes 1 - k,
        // which cancels the numerator. The 0.98 keeps that denominator at 0.02 or more for |v| <=
        // 1 and drives up to 1. Example, k = 0.49: v = 0.5 gives 0.255. The zero-drive break only
        // leaves the switch, so ripple and DC blocking still run.
        case rational:
        {
            // A zero drive must leave the phase ramp bit-exact, not merely close.
            if (driveIsZero (drive, n))
                break;
            const float sign = positiveCurve ? 1.0f : -1.0f;
            applyCurve (x, n, drive, [sign] (float v, float d) {
                const float k = sign * 0.98f * d;
                return v * (1.0f - k) / (1.0f + k - 2.0f * k * std::fabs (v));
            });
            break;
        }
        // A drive of 1 gives an exponent of 0.25, so 0.0625 maps to 0.5. Zero is returned
        // directly, so it maps to zero whatever the exponent.
        case power:
            applyCurve (x, n, drive, [] (float v, float d) {
                if (v == 0.0f)
                    return 0.0f;
                return std::copysign (std::pow (std::fabs (v), 1.0f - 0.75f * d), v);
            });
            break;
        // At drive 0, g = 1, the tilt is 1 and the bump is 0, so 1 maps to 1. The bump rises and
        // falls over v in 0..1/3 only, peaking at 0.52 * drive at v = 1/6.
        case tube:
            applyCurve (x, n, drive, [] (float v, float d) {
                const float g = 6.0f * d + 1.0f;
                const float body = std::atan (g * v) / (std::atan (g) * (1.0f + 0.1f * d));
                const float tilt = 1.0f - 0.15f * d * (std::atan (2.0f * v + 1.0f) / std::atan (2.0f) + 1.0f);
                const float bump = 0.26f * d * (1.0f - std::cos (6.0f * pi * std::clamp (v, 0.0f, 1.0f / 3.0f)));
                return body * tilt + bump;
            });
            break;
        case softKneeLimiter:
            applyCurve (x, n, drive, limiterGain);
            break;
        default:
            break;
    }

    // Added after the curve, to the shaped values; the clip type never gets it.
    if (ripple && type != clip)
        for (unsigned i = 0; i < n; ++i)
            x[i] += 0.3f * p.rippleDepth.at (i) * std::sin (5.0f * pi * x[i] * (5.0f * p.rippleRate.at (i) + 0.1f));

    // The filter settings are rebuilt on each call, so the cutoff is always 20 Hz; the filter is
    // given this channel.
    if (dcBlock)
    {
        BiquadFilterParameters highPass;
        highPass.frequency.setConstant (20.0f);
        highPass.resonance.setConstant (-3.0f);
        dcFilter.process (x, n, channel, highPass);
    }
}
