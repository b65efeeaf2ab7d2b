#pragma once

#include <cmath>

// A symmetric bend of -1..1 values: k = 0 leaves x unchanged, k > 0 pulls values towards 0.
inline float shapeCurve (float x, float k)
{
    return (x - x * k) / (k - 2.0f * k * std::fabs (x) + 1.0f);
}
