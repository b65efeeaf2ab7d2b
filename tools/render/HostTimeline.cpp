#include "HostTimeline.h"

#include <algorithm>
#include <cmath>

int64_t preRollSamples (const HostClock& clock)
{
    const auto wanted = (int64_t) std::ceil (0.1 * clock.sampleRate);
    const int64_t blocks = (wanted + clock.blockSize - 1) / clock.blockSize;
    return blocks * clock.blockSize;
}

std::vector<HostBlock> planHostBlocks (const HostClock& clock, int64_t renderedSamples)
{
    const double quartersPerSample = clock.tempo / (60.0 * clock.sampleRate);
    const bool cycle = clock.loopEnd > clock.loopStart;

    auto blockAt = [&] (int64_t start, int length, double position, bool playing) {
        HostBlock block;
        block.start = start;
        block.length = length;
        block.looping = cycle;
        auto& t = block.transport;
        t.tempo = clock.tempo;
        t.timeSignatureNumerator = clock.numerator;
        t.timeSignatureDenominator = clock.denominator;
        t.ppqPosition = position;
        t.isPlaying = playing;
        // Project time in samples, as hosts count it: from position 0 at this tempo.
        t.timeInSamples = std::max (0.0, std::round (position / quartersPerSample));
        if (cycle)
        {
            t.loopStartPpq = clock.loopStart;
            t.loopEndPpq = clock.loopEnd;
        }
        return block;
    };

    std::vector<HostBlock> blocks;
    for (int64_t start = -preRollSamples (clock); start < 0; start += clock.blockSize)
        blocks.push_back (blockAt (start, clock.blockSize, clock.startPosition, false));

    // Positions are computed from the last jump, so rounding does not build up over a long render.
    double originPosition = clock.startPosition;
    int64_t originSample = 0;

    for (int64_t start = 0; start < renderedSamples;)
    {
        const double position = clock.playing ? originPosition + (double) (start - originSample) * quartersPerSample
                                              : clock.startPosition;
        int length = (int) std::min<int64_t> (clock.blockSize, renderedSamples - start);

        bool wraps = false;
        if (clock.playing && cycle && position < clock.loopEnd)
        {
            // The first sample at or past the cycle's end belongs to the next pass.
            const auto untilEnd = std::max<int64_t> (1, (int64_t) std::ceil ((clock.loopEnd - position) / quartersPerSample - 1.0e-9));
            if (untilEnd <= length)
            {
                length = (int) untilEnd;
                wraps = true;
            }
        }

        blocks.push_back (blockAt (start, length, position, clock.playing));
        start += length;

        if (wraps)
        {
            originPosition = clock.loopStart;
            originSample = start;
        }
    }
    return blocks;
}
