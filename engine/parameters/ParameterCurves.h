#pragma once

// Normalised (0..1) <-> plain value curves of the parameters. Each converts `count` floats in
// place over the range minimum..maximum; toPlain clamps its inputs to 0..1 first, toNormalised
// to minimum..maximum. A null curve pointer means linear.

using CurveFunction = void (*) (float minimum, float maximum, float* data, unsigned count);

namespace ParameterCurves
{
void squareToPlain (float minimum, float maximum, float* data, unsigned count);
void squareToNormalised (float minimum, float maximum, float* data, unsigned count);
void cubeToPlain (float minimum, float maximum, float* data, unsigned count);
void cubeToNormalised (float minimum, float maximum, float* data, unsigned count);
void squareRootToPlain (float minimum, float maximum, float* data, unsigned count);
void squareRootToNormalised (float minimum, float maximum, float* data, unsigned count);
void frequencyToPlain (float minimum, float maximum, float* data, unsigned count);
void frequencyToNormalised (float minimum, float maximum, float* data, unsigned count);

// Single-value helpers that treat a null curve as linear.
float toPlain (CurveFunction curve, float minimum, float maximum, float normalised);
float toNormalised (CurveFunction curve, float minimum, float maximum, float plain);
} // namespace ParameterCurves
