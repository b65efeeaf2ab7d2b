#include "engine/dsp/PeakMeter.h"

#include "engine/dsp/VectorPrimitives.h"

#include <algorithm>
#include <cmath>

void PeakMeter::process (float* buffer, unsigned n, unsigned channel, const ProcessBlockParameters&)
{
    if (channel > 1 || n == 0)
        return;

    const auto window = (std::size_t) std::clamp<uint64_t> (windowLength, 1, kMaxBlockSize);
    float* w = windows[channel];
    auto& position = writePositions[channel];
    if (position >= window)
        position = 0;

    // The window is a ring of the last `window` samples; only the newest of a long call reach it.
    const auto count = std::min ((std::size_t) n, window);
    const float* newest = buffer + (n - count);
    const auto first = std::min (count, window - position);
    vec::copy (newest, w + position, first);
    vec::copy (newest + first, w, count - first);
    position = (position + count) % window;

    const float peak = vec::maxAbs (w, window);
    float level = 20.0f * std::log10 (std::max (peak, 1.0e-6f));

    if (offsetLevel)
        level = (float) std::max ((double) level + 100.0, 0.0);

    levels[channel] = level;
}
