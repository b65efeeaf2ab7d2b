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
    float* peaks = chunkPeaks[channel];
    auto& position = writePositions[channel];
    const std::size_t chunks = (window + chunkLength - 1) / chunkLength;

    // A new window length starts the meter again from silence.
    if (window != ringLengths[channel])
    {
        vec::zero (w, window);
        vec::zero (peaks, chunks);
        position = 0;
        ringLengths[channel] = window;
    }

    // Only the newest `window` samples of a long call reach the ring.
    const auto count = std::min ((std::size_t) n, window);
    const float* newest = buffer + (n - count);
    const auto first = std::min (count, window - position);
    vec::copy (newest, w + position, first);
    vec::copy (newest + first, w, count - first);

    // The chunks the call wrote to are measured again; the others keep their peaks.
    for (std::size_t left = count; left > 0;)
    {
        const std::size_t chunk = position / chunkLength;
        const std::size_t start = chunk * chunkLength;
        const std::size_t end = std::min (start + chunkLength, window);
        peaks[chunk] = vec::maxAbs (w + start, end - start);

        const std::size_t step = std::min (left, end - position);
        left -= step;
        position = (position + step) % window;
    }

    float peak = 0.0f;
    for (std::size_t k = 0; k < chunks; ++k)
        peak = std::max (peak, peaks[k]);
    float level = 20.0f * std::log10 (std::max (peak, 1.0e-6f));

    if (offsetLevel)
        level = (float) std::max ((double) level + 100.0, 0.0);

    levels[channel] = level;
}
