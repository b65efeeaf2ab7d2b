#pragma once

// Normalised second-order section coefficients (a0 = 1):
//   y[n] = b0 x[n] + b1 x[n-1] + b2 x[n-2] - a1 y[n-1] - a2 y[n-2]
// compute() serves the engine's filters and the editor's filter displays alike.

struct BiquadCoefficients
{
    enum Type : unsigned
    {
        lowPass = 0,
        highPass,
        bandPass,
        notch,
        peak,
        lowShelf,
        highShelf,
        allPass
    };

    // Resonance is the section's Q in decibels (0 dB = Q 1). The shelves take their gain from
    // the resonance argument; only the peak type reads `gain`. A type above 7 changes nothing.
    void compute (float frequency, float resonance, float gain, unsigned type);

    // Magnitude of the response at x, a frequency as a fraction of half the sample rate
    // (0 = DC, 1 = Nyquist); the editor's filter displays draw their curves with it.
    double magnitudeAt (double x) const;

    float sampleRate = 44100.0f;
    float a1 = 0.0f, a2 = 0.0f, b0 = 0.0f, b1 = 0.0f, b2 = 0.0f;
};
