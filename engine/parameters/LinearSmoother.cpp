#include "engine/parameters/LinearSmoother.h"

#include "engine/dsp/VectorPrimitives.h"

#include <algorithm>
#include <cmath>

LinearSmoother::LinearSmoother (float initialValue)
    : target (initialValue), end (initialValue)
{
}

void LinearSmoother::startRamp (float x, uint64_t ramp)
{
    if (ramp == 0)
    {
        step = 0.0f;
        remaining = 0;
        filled = false;
    }
    else
    {
        step = ((float) remaining * step + end - x) / (float) ramp;
        remaining = ramp;
    }
    end = x;
}

void LinearSmoother::setTarget (float x, uint64_t ramp, bool roundToInteger)
{
    target.store (x, std::memory_order_relaxed);

    if (roundToInteger)
        x = std::round (x);

    if (ramp == 0)
        target.store (x, std::memory_order_relaxed);

    startRamp (x, ramp);
}

void LinearSmoother::adoptPendingTarget (uint64_t ramp)
{
    const uint32_t v = version.load (std::memory_order_acquire);
    if (v == seenVersion)
        return;

    seenVersion = v;
    startRamp (target.load (std::memory_order_relaxed), ramp);
}

const float* LinearSmoother::render (uint64_t n, bool& usesBuffer)
{
    n = std::min<uint64_t> (n, capacity);

    if (remaining != 0)
    {
        const float start = (float) remaining * step + end;
        if (rampsPerSample)
            for (uint64_t i = 0; i < n; ++i)
                buffer[i] = (float) ((int64_t) remaining - (int64_t) i) * step + end;
        else
            vec::ramp (start, -step, buffer, n);
        vec::clamp (buffer, std::min (start, end), std::max (start, end), buffer, n);
        usesBuffer = true;
        remaining = n < remaining ? remaining - n : 0;
        filled = false;
    }
    else if (! filled || n != filledLength)
    {
        vec::set (end, buffer, n);
        filled = true;
        filledLength = n;
        usesBuffer = true;
    }

    return buffer;
}

void LinearSmoother::snap()
{
    end = target.load (std::memory_order_relaxed);
    step = 0.0f;
    remaining = 0;
    filled = false;
}

void LinearSmoother::writeControllerValue (float value)
{
    const float current = target.load (std::memory_order_relaxed);
    if (value != current || std::isnan (value) || std::isnan (current))
    {
        target.store (value, std::memory_order_relaxed);
        version.fetch_add (1, std::memory_order_release);
    }
}
