#pragma once

#include "engine/dsp/ProcessBlock.h"

#include <cstdint>

// Scales a 0..1 source by a velocity sensitivity in percent: 0 gives 1 everywhere, 100 passes
// the source through, 50 maps 0 to 0.5 and 1 to 1.
class VelocitySensitivity
{
public:
    const float* apply (const float* source, uint64_t n) noexcept;

    float amount = 0.0f;
    SampleBuffer buffer;
};
