#include "engine/dsp/PeakMeter.h"

#include "engine/dsp/VectorPrimitives.h"

#include <algorithm>
#include <cmath>

void PeakMeter::process (float* buffer, unsigned n, unsigned channel, const ProcessBlockParameters&)
{
    if (channel > 1)
        return;

    const auto window = (std::size_t) std::min<uint64_t> (windowLength, kMaxBlockSize);
    float* w = windows[channel];

    for (std::size_t p = 0; p < n; p += window)
    {
        const std::size_t count = std::min (window, (std::size_t) n - p);

        // Newest samples at the front: the window always holds the last `window` samples.
        vec::move (w, w + count, window - count);
        vec::copy (buffer + p, w, count);

        const float peak = vec::maxAbs (w, window);
        float level = 20.0f * std::log10 (std::max (peak, 1.0e-6f));

        if (offsetLevel)
            level = (float) std::max ((double) level + 100.0, 0.0);

        levels[channel] = level;
    }
}
