#include "engine/midi/Clock.h"

#include "engine/midi/StepMath.h"

#include <algorithm>
#include <cmath>

namespace
{
// A grid boundary that the accumulated position misses by rounding noise still counts as reached,
// so the step lands on the same sample whatever the block size. 1e-6 tick is far below a sample.
constexpr double tickTolerance = 1.0e-6;
} // namespace

void Clock::setTempo (double bpm) noexcept
{
    if (isUsableTempo (bpm))
        tempo = bpm;
}

bool Clock::probabilityPass() const
{
    return passesProbability (probability);
}

void Clock::processFree (float* triggers, std::size_t count)
{
    const double m = (double) (stepMs / 1000.0f) * sampleRate;
    const int64_t longLength = saturatingTruncate ((1.0 + swing) * m);
    const int64_t shortLength = saturatingTruncate ((1.0 - swing) * m);

    // Between triggers the counter only counts: each turn jumps to the sample where it reaches
    // the step length (at least one sample on, as a length that has shrunk below it ends at once).
    for (std::size_t i = 0; i < count;)
    {
        if (freeCounter == 0)
            triggers[i] = probabilityPass() ? 1.0f : 0.0f;

        const int64_t length = freePhase ? shortLength : longLength;
        const int64_t untilStep = std::max<int64_t> (1, length - freeCounter);
        const auto remaining = (int64_t) (count - i);
        if (untilStep > remaining)
        {
            freeCounter += remaining;
            break;
        }

        i += (std::size_t) untilStep;
        freeCounter = 0;
        freePhase = ! freePhase;
    }
}

double Clock::looped (double at, double blockStart) const noexcept
{
    return loop.wrap (at, blockStart, tickTolerance / ticksPerQuarter);
}

void Clock::processSynced (float* triggers, std::size_t count, std::size_t startSample)
{
    // A step must span at least one tick and one sample, whatever rate and tempo ask for.
    const double samplesPerQuarter = std::trunc (60.0 / tempo * sampleRate);
    const int64_t ticksPerStep = std::max<int64_t> (1, saturatingRound (ticksPerQuarter / division));
    const double quartersPerSample = tempo / 60.0 * (1.0 / sampleRate);
    const int64_t stepSamples = std::max<int64_t> (1, saturatingFloor (samplesPerQuarter / division));
    const int64_t gridTick = ((int64_t) tickOffset + ticksPerStep) % ticksPerStep;
    const int64_t swingAt = saturatingFloor (swing * (double) stepSamples);

    // Positions are computed from the segment start rather than summed sample by sample, so
    // rounding does not build up over a long block. `position` is where the host's block starts.
    const double blockStart = position;
    const double segmentStart = looped (blockStart + (double) startSample * quartersPerSample, blockStart);
    const int64_t basePosition = saturatingTruncate (samplesPerQuarter * segmentStart);

    for (std::size_t i = 0; i < count; ++i)
    {
        // Each sample's own position: a step fires on the first sample that is on or past its
        // grid line, after the notes that begin or end on that sample have been taken.
        const int64_t inStep = (basePosition + (int64_t) i) % stepSamples;
        const double at = looped (segmentStart + (double) i * quartersPerSample, blockStart);
        const int64_t tick = saturatingFloor (ticksPerQuarter * at + tickTolerance);

        if (tick != lastTick)
        {
            if (tick % ticksPerStep == gridTick)
                armed = true;
            lastTick = tick;
        }

        bool fired = false;
        if (armed)
        {
            const int64_t stepNumber = saturatingFloor ((double) tick / (double) ticksPerStep);
            if (stepNumber % 2 != 1 || swing <= 0.0 || (swingAt <= inStep && (double) inStep < 0.95 * (double) stepSamples))
            {
                armed = false;
                fired = true;
            }
        }

        triggers[i] = 0.0f;
        if (playing && fired)
            triggers[i] = probabilityPass() ? 1.0f : 0.0f;
    }

    position = looped (segmentStart + (double) count * quartersPerSample, blockStart);
}
