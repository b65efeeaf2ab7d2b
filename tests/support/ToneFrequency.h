#pragma once

// The frequency of a steady tone from its rising zero crossings, interpolated between samples;
// 0 when the signal crosses zero upward fewer than twice.

inline double toneFrequency (const float* x, int length, double sampleRate)
{
    double first = -1.0, last = -1.0;
    int periods = -1;
    for (int i = 1; i < length; ++i)
    {
        if (x[i - 1] < 0.0f && x[i] >= 0.0f)
        {
            last = (double) (i - 1) + (double) x[i - 1] / (double) (x[i - 1] - x[i]);
            if (first < 0.0)
                first = last;
            ++periods;
        }
    }
    return periods > 0 ? (double) periods / (last - first) * sampleRate : 0.0;
}
