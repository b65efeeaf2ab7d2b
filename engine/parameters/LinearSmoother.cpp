/*
 * Renders a parameter's value as a linear ramp into the smoother's own buffer. The ramp is held as
 * end, step and remaining, and the current value is remaining * step + end, so rendering counts
 * remaining down toward end. setTarget and adoptPendingTarget start ramps through startRamp.
 * scheduleTarget queues timed values in a ring that renderFrom consumes, starting a ramp on each
 * value's own sample. filled and filledLength let both render paths skip rewriting a buffer that
 * already holds a constant.
 */
#include "engine/parameters/LinearSmoother.h"

#include "engine/dsp/VectorPrimitives.h"

#include <algorithm>
#include <cmath>
#include <cstdint>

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
        // end changes below, so a buffer filled with the old value no longer holds it.
        filled = false;
    }
    else
    {
        // The step is chosen so the new ramp starts at the current value. Mid-ramp at 0.5
        // (remaining 10, step 0.05, end 0) heading for 1 over 100 samples: step = (0.5 - 1) / 100
        // = -0.005, and 100 * -0.005 + 1 = 0.5.
        step = ((float) remaining * step + end - x) / (float) ramp;
        remaining = ramp;
    }
    end = x;
}

void LinearSmoother::setTarget (float x, uint64_t ramp, bool roundToInteger)
{
    // The unrounded request is kept as the target while a ramp runs; a jump stores the rounded
    // value instead.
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
    // The acquire load pairs with the release in writeControllerValue, so the target read below is
    // at least as new as the version.
    if (v == seenVersion)
        return;

    seenVersion = v;
    startRamp (target.load (std::memory_order_relaxed), ramp);
}

void LinearSmoother::writeRamp (float* out, uint64_t n)
{
    // remaining is counted down per sample, so out[i] lands on (remaining - i) * step + end.
    const float start = (float) remaining * step + end;
    // The 32-bit loop is used only while remaining fits an int32; n is at most capacity after the
    // callers' clamp.
    if (rampsPerSample && remaining <= (uint64_t) INT32_MAX)
    {
        // The same values in 32-bit counts, which the compiler vectorises.
        const auto left = (int32_t) remaining;
        for (int32_t i = 0; i < (int32_t) n; ++i)
            out[i] = (float) (left - i) * step + end;
    }
    else if (rampsPerSample)
        for (uint64_t i = 0; i < n; ++i)
            out[i] = (float) ((int64_t) remaining - (int64_t) i) * step + end;
    else
        vec::ramp (start, -step, out, n);
    // Samples past the ramp's end would overshoot it; the clamp holds them at end. With remaining
    // 2, step 0.1 and end 1, the values 1.2, 1.1, 1.0, 0.9 become 1.2, 1.1, 1.0, 1.0.
    vec::clamp (out, std::min (start, end), std::max (start, end), out, n);
    // remaining stops at 0 when n runs past the ramp's end.
    remaining = n < remaining ? remaining - n : 0;
}

const float* LinearSmoother::render (uint64_t n, bool& usesBuffer)
{
    n = std::min<uint64_t> (n, capacity);

    if (remaining != 0)
    {
        writeRamp (buffer, n);
        usesBuffer = true;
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
    // The ramp is dropped and the requested target becomes the value; the buffer still holds the
    // old one, hence filled is cleared.
    end = target.load (std::memory_order_relaxed);
    step = 0.0f;
    remaining = 0;
    filled = false;
}

void LinearSmoother::writeControllerValue (float value)
{
    const float current = target.load (std::memory_order_relaxed);
    // NaN never compares equal, so a NaN on either side always counts as a change.
    if (value != current || std::isnan (value) || std::isnan (current))
    {
        target.store (value, std::memory_order_relaxed);
        version.fetch_add (1, std::memory_order_release);
    }
}

void LinearSmoother::reserveSchedule (std::size_t newCapacity)
{
    // At least one slot, so the modulo arithmetic never divides by zero.
    schedule = std::make_unique<Scheduled[]> (std::max<std::size_t> (1, newCapacity));
    scheduleCapacity = std::max<std::size_t> (1, newCapacity);
    scheduleFirst = scheduled = 0;
}

void LinearSmoother::scheduleTarget (float value, uint64_t at)
{
    // target holds the last value scheduled, which is what the header's "equal to the last one"
    // compares against.
    const float last = target.load (std::memory_order_relaxed);
    if (value == last || schedule == nullptr)
        return;
    target.store (value, std::memory_order_relaxed);

    // The newest entry is the slot just before the tail; it is read only when scheduled > 0.
    auto& newest = schedule[(scheduleFirst + scheduled + scheduleCapacity - 1) % scheduleCapacity];
    if (scheduled > 0 && (newest.at == at || scheduled == scheduleCapacity))
    {
        newest.value = value;
        return;
    }
    schedule[(scheduleFirst + scheduled) % scheduleCapacity] = { at, value };
    ++scheduled;
}

const float* LinearSmoother::renderFrom (uint64_t at, uint64_t n, uint64_t ramp)
{
    n = std::min<uint64_t> (n, capacity);

    // Held still, with nothing due: the buffer may already hold the value.
    if (remaining == 0 && (scheduled == 0 || schedule[scheduleFirst].at >= at + n))
    {
        // Unlike render, a longer earlier fill also serves a shorter request.
        if (! filled || filledLength < n)
        {
            vec::set (end, buffer, n);
            filled = true;
            filledLength = n;
        }
        return buffer;
    }

    for (uint64_t done = 0; done < n;)
    {
        if (scheduled > 0 && schedule[scheduleFirst].at <= at + done)
        {
            float value = end;
            // Every entry due by this sample is dropped; only the last one's value starts a ramp.
            for (; scheduled > 0 && schedule[scheduleFirst].at <= at + done; --scheduled)
            {
                value = schedule[scheduleFirst].value;
                scheduleFirst = (scheduleFirst + 1) % scheduleCapacity;
            }
            startRamp (value, ramp);
        }

        // Each pass renders up to the next entry's sample or to n. With at 1000, n 64 and an entry
        // at 1010, samples 0 to 9 keep the old ramp, and at done = 10 the entry is due.
        const uint64_t next = scheduled > 0 ? std::min (n, schedule[scheduleFirst].at - at) : n;
        if (remaining != 0)
            writeRamp (buffer + done, next - done);
        else
            vec::set (end, buffer + done, next - done);
        done = next;
    }
    // The buffer now holds varying values, so it cannot serve as a held fill.
    filled = false;
    return buffer;
}
