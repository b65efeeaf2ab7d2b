#include "HostTimeline.h"

#include "engine/dsp/HostLoop.h"

#include <algorithm>
#include <cmath>

int64_t preRollSamples (const HostClock& clock)
{
    return (int64_t) std::ceil (0.1 * clock.sampleRate);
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
    const int64_t preRoll = preRollSamples (clock);
    for (int64_t start = -preRoll; start < 0;)
    {
        const auto length = (int) (start == -preRoll && preRoll % clock.blockSize != 0 ? preRoll % clock.blockSize : clock.blockSize);
        blocks.push_back (blockAt (start, length, clock.startPosition, false));
        start += length;
    }

    // Positions are computed from the last jump, so rounding does not build up over a long render.
    bool playing = clock.playing;
    double originPosition = clock.startPosition;
    int64_t originSample = 0;
    auto nextCue = clock.cues.begin();

    for (int64_t start = 0; start < renderedSamples;)
    {
        for (; nextCue != clock.cues.end() && nextCue->sample <= start; ++nextCue)
        {
            playing = nextCue->playing;
            originPosition = nextCue->position;
            originSample = start;
        }

        const double position = playing ? originPosition + (double) (start - originSample) * quartersPerSample : originPosition;
        int64_t end = std::min<int64_t> (start + clock.blockSize, renderedSamples);
        if (nextCue != clock.cues.end())
            end = std::min (end, nextCue->sample);

        // The first sample at or past the cycle's end belongs to the next pass. A block that runs
        // on through the jump may hold several passes of a short cycle; one that starts at the
        // jump (a rounding of the cycle's end) is reported at the end and played from the start.
        double passStart = position;
        for (int64_t at = start; playing && cycle && passStart < clock.loopEnd + HostLoop::rounding;)
        {
            const auto untilEnd = std::max<int64_t> (at == start ? 0 : 1,
                                                     (int64_t) std::ceil ((clock.loopEnd - passStart) / quartersPerSample - 1.0e-9));
            if (at + untilEnd > end || (clock.reportsLoopEndAtJump && at + untilEnd == end && at + untilEnd > start))
                break;
            at += untilEnd;
            passStart = clock.loopStart;
            originPosition = clock.loopStart;
            originSample = at;
            if (clock.splitsAtLoopEnd && at > start)
                end = at;
        }

        blocks.push_back (blockAt (start, (int) (end - start), position, playing));
        start = end;
    }
    return blocks;
}
