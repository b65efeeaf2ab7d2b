/*
 * Converts arrays in place between normalised 0..1 values and plain values. The shaped curves
 * clamp, bend the normalised value (square, cube or square root, with the inverse shape on the way
 * back) and scale it onto minimum..maximum. The frequency curves instead map linearly between the
 * notes of the two end frequencies, so equal normalised steps give equal pitch steps. toPlain and
 * toNormalised push one value through a curve, or compute it linearly when the curve is null.
 */
#include "engine/parameters/ParameterCurves.h"

#include "engine/dsp/VectorFunctions.h"
#include "engine/dsp/VectorPrimitives.h"
#include "engine/parameters/NoteFrequency.h"

namespace ParameterCurves
{
namespace
{
    void toPlainWith (float minimum, float maximum, float* data, unsigned count, void (*shape) (const float*, float*, std::size_t))
    {
        // Clamping first keeps the shape on 0..1, which square, cube and root map onto 0..1.
        // Example: squareToPlain over 0..100 turns 0.5 into 0.25, then 25.
        vec::clamp (data, 0.0f, 1.0f, data, count);
        if (shape != nullptr)
            shape (data, data, count);
        vec::multiplyConstant (data, maximum - minimum, data, count);
        vec::addConstant (data, minimum, data, count);
    }

    void toNormalisedWith (float minimum, float maximum, float* data, unsigned count, void (*shape) (const float*, float*, std::size_t))
    {
        // The inverse runs the steps backwards: squareToNormalised of 25 over 0..100 gives 0.25,
        // and its square root gives 0.5 again.
        vec::clamp (data, minimum, maximum, data, count);
        vec::subtractConstant (data, minimum, data, count);
        vec::divideConstant (data, maximum - minimum, data, count);
        if (shape != nullptr)
            shape (data, data, count);
    }

    void cube (const float* src, float* dst, std::size_t n) { vec::pow (src, 3.0f, dst, n); }
    // The float nearest one third, so this is the cube root used to undo cube.
    void cubeRoot (const float* src, float* dst, std::size_t n) { vec::pow (src, 0.33333334f, dst, n); }

    // A non-positive end frequency gives the fixed note -1500, so frequencyToNote only ever sees a
    // positive frequency.
    float endNote (float hertz) { return hertz > 0.0f ? frequencyToNote (hertz) : -1500.0f; }
} // namespace

void squareToPlain (float mn, float mx, float* d, unsigned n) { toPlainWith (mn, mx, d, n, vec::square); }
void squareToNormalised (float mn, float mx, float* d, unsigned n) { toNormalisedWith (mn, mx, d, n, vec::sqrt); }
void cubeToPlain (float mn, float mx, float* d, unsigned n) { toPlainWith (mn, mx, d, n, cube); }
void cubeToNormalised (float mn, float mx, float* d, unsigned n) { toNormalisedWith (mn, mx, d, n, cubeRoot); }
void squareRootToPlain (float mn, float mx, float* d, unsigned n) { toPlainWith (mn, mx, d, n, vec::sqrt); }
void squareRootToNormalised (float mn, float mx, float* d, unsigned n) { toNormalisedWith (mn, mx, d, n, vec::square); }

void frequencyToPlain (float minimum, float maximum, float* data, unsigned count)
{
    // Data becomes the note a + (b - a) * x before conversion to hertz; for ends an octave apart,
    // 0.5 lands half an octave above the minimum.
    const float a = endNote (minimum), b = endNote (maximum);
    vec::clamp (data, 0.0f, 1.0f, data, count);
    vec::multiplyConstant (data, b - a, data, count);
    vec::addConstant (data, a, data, count);
    notesToFrequencies (data, count);
}

void frequencyToNormalised (float minimum, float maximum, float* data, unsigned count)
{
    const float a = endNote (minimum), b = endNote (maximum);
    // Clamping happens in hertz, before the conversion to notes.
    vec::clamp (data, minimum, maximum, data, count);
    frequenciesToNotes (data, count);
    vec::addConstant (data, -a, data, count);
    vec::divideConstant (data, b - a, data, count);
}

float toPlain (CurveFunction curve, float minimum, float maximum, float normalised)
{
    if (curve != nullptr)
    {
        // The curve treats the local copy as a one-element array and overwrites it.
        curve (minimum, maximum, &normalised, 1);
        return normalised;
    }
    // Unlike the curves, the linear path does not clamp.
    return minimum + (maximum - minimum) * normalised;
}

float toNormalised (CurveFunction curve, float minimum, float maximum, float plain)
{
    if (curve != nullptr)
    {
        curve (minimum, maximum, &plain, 1);
        return plain;
    }
    return (plain - minimum) / (maximum - minimum);
}
} // namespace ParameterCurves
