#pragma once

// The host's loop (its cycle) as the parts that follow the host's song position see it inside a
// block that runs on through the jump: a position at or past the loop's end goes round to where
// the host has gone back to, as the host plays it.
//
// Within `tolerance` of the end counts as there, so a position that misses the end by rounding
// never plays a hair of the next pass. A block reported at the end itself (or a rounding below it)
// is one the host plays from the loop's start; only a block that starts past the end plays on
// beyond it, as a host does when it starts playing after its loop.

#include <cmath>

struct HostLoop
{
    // Rounding in a position worked out sample by sample: a millionth of a 96th of a quarter
    // note, far below a sample at any tempo.
    static constexpr double rounding = 1.0e-6 / 96.0;

    double start = 0.0; // quarter notes; there is a loop only when end > start
    double end = 0.0;

    // Whether positions of a block reported at `blockStart` go round at the end.
    bool wraps (double blockStart, double tolerance) const noexcept
    {
        const double length = end - start;
        return length > 0.0 && std::isfinite (length) && blockStart < end + tolerance;
    }

    // `at`, a position (quarter notes) in the block reported at `blockStart`, as the host plays it.
    double wrap (double at, double blockStart, double tolerance) const noexcept
    {
        const double last = end - tolerance;
        if (at < last || ! wraps (blockStart, tolerance))
            return at;
        const double length = end - start;
        return at - length * (std::floor ((at - last) / length) + 1.0);
    }
};
