/*
 * Turns a filter type, frequency, resonance and gain into normalised section coefficients by the
 * bilinear transform, with the frequency prewarped through tan, and measures the response of the
 * stored coefficients at a given frequency. compute() builds each type's numerator and denominator
 * polynomials in K and divides all five terms by the leading denominator term d. magnitudeAt()
 * reads only the stored coefficients, so it shows whatever the last successful compute() left.
 */
#include "engine/dsp/BiquadCoefficients.h"

#include <cmath>

void BiquadCoefficients::compute (float f, float r, float g, unsigned type)
{
    // An unknown type returns early, leaving the previous coefficients in place.
    if (type > allPass)
        return;

    constexpr double pi = 3.141592653589793;
    // Example: f at a quarter of the sample rate gives K = tan (pi / 4) = 1; with r = 0 (Q = 1)
    // the low-pass gets d = 3, b0 = 1/3, b1 = 2/3, b2 = 1/3, a1 = 0, a2 = 1/3, and a gain of 1 at
    // DC.
    const float K = std::tan ((float) ((double) f * pi / (double) sampleRate));
    // Q = 10^(r / 20), so 0 dB is Q 1 and 6 dB is about Q 2.
    const auto Q = (float) std::pow (10.0, (double) r * 0.05);
    const float G = type == peak ? g : r;
    // The sign of G only chooses a branch below, so A is always at least 1; types other than peak
    // and the shelves never read it.
    const auto A = (float) std::pow (10.0, (double) std::fabs (G) / 20.0);
    const float K2 = K * K;
    const float KQ = K / Q;

    // S terms are formed in double precision; R = sqrt (2A) in single precision.
    const double S = std::sqrt (2.0);
    // The shelves' fixed-slope polynomial 1 ± sqrt(2) K + K², which does not depend on Q.
    const auto onePlusSK = (float) (1.0 + S * (double) K + (double) K2);
    const auto oneMinusSK = (float) (1.0 - S * (double) K + (double) K2);
    const float R = std::sqrt (2.0f * A);

    float nb0, nb1, nb2, na1, na2, d;

    switch (type)
    {
        case lowPass:
            d = 1.0f + KQ + K2;
            nb0 = K2; nb1 = 2.0f * K2; nb2 = K2;
            na1 = 2.0f * (K2 - 1.0f); na2 = 1.0f - KQ + K2;
            break;
        case highPass:
            d = 1.0f + KQ + K2;
            nb0 = 1.0f; nb1 = -2.0f; nb2 = 1.0f;
            na1 = 2.0f * (K2 - 1.0f); na2 = 1.0f - KQ + K2;
            break;
        case bandPass:
            d = 1.0f + KQ + K2;
            nb0 = KQ; nb1 = 0.0f; nb2 = -KQ;
            na1 = 2.0f * (K2 - 1.0f); na2 = 1.0f - KQ + K2;
            break;
        case notch:
            d = 1.0f + KQ + K2;
            nb0 = 1.0f + K2; nb1 = 2.0f * (K2 - 1.0f); nb2 = 1.0f + K2;
            na1 = 2.0f * (K2 - 1.0f); na2 = 1.0f - KQ + K2;
            break;
        case peak:
            // A cut swaps the numerator and denominator of the matching boost, so -x dB is the
            // exact reciprocal of +x dB; the shelves below do the same.
            if (G >= 0.0f)
            {
                d = 1.0f + KQ + K2;
                nb0 = 1.0f + A * KQ + K2; nb1 = 2.0f * (K2 - 1.0f); nb2 = 1.0f - A * KQ + K2;
                na1 = 2.0f * (K2 - 1.0f); na2 = 1.0f - KQ + K2;
            }
            else
            {
                d = 1.0f + A * KQ + K2;
                nb0 = 1.0f + KQ + K2; nb1 = 2.0f * (K2 - 1.0f); nb2 = 1.0f - KQ + K2;
                na1 = 2.0f * (K2 - 1.0f); na2 = 1.0f - A * KQ + K2;
            }
            break;
        case lowShelf:
            if (G >= 0.0f)
            {
                d = onePlusSK;
                nb0 = 1.0f + R * K + A * K2; nb1 = 2.0f * (A * K2 - 1.0f); nb2 = 1.0f - R * K + A * K2;
                na1 = 2.0f * (K2 - 1.0f); na2 = oneMinusSK;
            }
            else
            {
                d = 1.0f + R * K + A * K2;
                nb0 = onePlusSK; nb1 = 2.0f * (K2 - 1.0f); nb2 = oneMinusSK;
                na1 = 2.0f * (A * K2 - 1.0f); na2 = 1.0f - R * K + A * K2;
            }
            break;
        case highShelf:
            if (G >= 0.0f)
            {
                d = onePlusSK;
                nb0 = A + R * K + K2; nb1 = 2.0f * (K2 - A); nb2 = A - R * K + K2;
                na1 = 2.0f * (K2 - 1.0f); na2 = oneMinusSK;
            }
            else
            {
                d = A + R * K + K2;
                nb0 = onePlusSK; nb1 = 2.0f * (K2 - 1.0f); nb2 = oneMinusSK;
                na1 = 2.0f * (K2 - A); na2 = A - R * K + K2;
            }
            break;
        default: // all-pass
            d = 1.0f + KQ + K2;
            nb0 = 1.0f - KQ + K2; nb1 = 2.0f * (K2 - 1.0f); nb2 = 1.0f + KQ + K2;
            na1 = 2.0f * (K2 - 1.0f); na2 = 1.0f - KQ + K2;
            break;
    }

    // Dividing by d makes a0 equal to 1, the form the filter's difference equation expects.
    b0 = nb0 / d;
    b1 = nb1 / d;
    b2 = nb2 / d;
    a1 = na1 / d;
    a2 = na2 / d;
}

double BiquadCoefficients::magnitudeAt (double x) const
{
    // |b0 e^2iw + b1 e^iw + b2| / |e^2iw + a1 e^iw + a2|: the transfer function multiplied
    // through by e^2iw, which changes neither magnitude.
    const double w = 3.141592653589793 * x;
    // At x = 0 every sine is 0 and every cosine is 1, so the result is (b0 + b1 + b2) / (1 + a1 +
    // a2), the gain at DC.
    const double c1 = std::cos (w), s1 = std::sin (w), c2 = std::cos (2.0 * w), s2 = std::sin (2.0 * w);
    const double numeratorRe = (double) b0 * c2 + (double) b1 * c1 + (double) b2;
    const double numeratorIm = (double) b0 * s2 + (double) b1 * s1;
    const double denominatorRe = c2 + (double) a1 * c1 + (double) a2;
    const double denominatorIm = s2 + (double) a1 * s1;
    return std::hypot (numeratorRe, numeratorIm) / std::hypot (denominatorRe, denominatorIm);
}
