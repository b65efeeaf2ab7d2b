#pragma once

// White noise from a 32-bit linear congruential generator: uniform in [-1, 1), identical on
// every run, and shared by every channel of the oscillator that owns it.
//
// Contract: process() writes n samples and advances the state; skip() advances it alone;
// reset() leaves the state alone, so a note after silence does not repeat the same noise.

#include "engine/dsp/ProcessBlock.h"

namespace VorkalDSP
{
class Noise : public ProcessBlock
{
public:
    static constexpr uint32_t initialState = 404933u;

    void process (float* out, unsigned numSamples) noexcept;

    // Moves the state on exactly as process() of n samples would, without the samples.
    void skip (uint64_t numSamples) noexcept;

    // Unsigned so that the multiply-add wraps modulo 2^32 by definition.
    uint32_t state = initialState;
};
} // namespace VorkalDSP
