#include "engine/voice/ExpressionSmootherBank.h"

#include "engine/parameters/ShapeCurve.h"

#include <algorithm>

ExpressionSmootherBank::ExpressionSmootherBank()
{
    for (auto& channel : channels)
        for (auto& s : channel)
            s = std::make_unique<LinearSmoother> (0.0f);
}

std::size_t ExpressionSmootherBank::clampChannel (int channel) noexcept
{
    return (std::size_t) std::clamp (channel, 0, numChannels - 1);
}

void ExpressionSmootherBank::setSlot (Slot slot, const float* values, float k)
{
    for (int c = 0; c < numChannels; ++c)
        channels[(std::size_t) c][slot]->writeControllerValue (shapeCurve (values[c], k));
}

const float* ExpressionSmootherBank::renderRamped (Slot slot, int channel, uint64_t n, double seconds)
{
    auto& s = *channels[clampChannel (channel)][slot];
    s.adoptPendingTarget ((uint64_t) (sampleRate * seconds));
    bool usesBuffer = false;
    return s.render (n, usesBuffer);
}

const float* ExpressionSmootherBank::renderSlot4 (int channel, uint64_t n)
{
    auto& s = *channels[clampChannel (channel)][slot4];
    s.adoptPendingTarget (0);
    bool usesBuffer = false;
    return s.render (n, usesBuffer);
}
