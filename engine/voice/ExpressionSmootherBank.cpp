/*
 * Owns 16 channels of 5 linear smoothers, each starting at 0 and ramping per sample. setSlot
 * schedules a shaped target at a timeline sample for each channel whose value or curve changed.
 * The render calls read one channel's smoother from a given sample, using the slot's ramp length
 * in samples.
 */
#include "engine/voice/ExpressionSmootherBank.h"

#include "engine/parameters/ShapeCurve.h"

#include <algorithm>

ExpressionSmootherBank::ExpressionSmootherBank()
{
    // A controller's ramp comes out the same however the render calls are cut.
    for (auto& channel : channels)
        for (auto& s : channel)
        {
            s = std::make_unique<LinearSmoother> (0.0f);
            s->rampsPerSample = true;
        }
    // Only the three slots that messages drive call reserveSchedule, here at construction rather
    // than on the audio thread.
    for (auto& channel : channels)
        for (Slot slot : { pitchBendSlot, pressureSlot, slideSlot })
            channel[slot]->reserveSchedule();
}

std::size_t ExpressionSmootherBank::clampChannel (int channel) noexcept
{
    return (std::size_t) std::clamp (channel, 0, numChannels - 1);
}

void ExpressionSmootherBank::setSlot (Slot slot, const float* values, float k, uint64_t at)
{
    // A message changes one channel: the others, written as they were, are passed over.
    auto& last = written[slot];
    // A changed curve reschedules every channel, because the same raw value then gives a different
    // shaped target.
    const bool sameCurve = k == last.curve;
    last.curve = k;
    for (int c = 0; c < numChannels; ++c)
    {
        if (sameCurve && values[c] == last.values[(std::size_t) c])
            continue;
        last.values[(std::size_t) c] = values[c];
        // The raw value is remembered for the comparison, but the shaped value is the one
        // scheduled.
        channels[(std::size_t) c][slot]->scheduleTarget (shapeCurve (values[c], k), at);
    }
}

const float* ExpressionSmootherBank::renderRamped (Slot slot, int channel, uint64_t n, uint64_t at, double seconds)
{
    // The ramp length is truncated to whole samples: 0.0125 s at 44100 Hz gives 551.
    return channels[clampChannel (channel)][slot]->renderFrom (at, n, (uint64_t) (sampleRate * seconds));
}

const float* ExpressionSmootherBank::renderSlot4 (int channel, uint64_t n, uint64_t at)
{
    // A ramp length of 0 is what makes this slot jump.
    return channels[clampChannel (channel)][slot4]->renderFrom (at, n, 0);
}
