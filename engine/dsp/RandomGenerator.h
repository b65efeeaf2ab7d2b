#pragma once

// The engine's process-wide pseudo-random source: integers 0..32767, seeded with the current
// time when a processor is prepared. It serves randomisation, the arpeggiator's probability
// gates, its random mode and humanising, and the LFO's random shape. Safe to call from any
// thread: the state advances with a compare-and-swap, so concurrent callers never lose or
// repeat a step.

#include <cstdint>

namespace RandomGenerator
{
constexpr int maximum = 32767;

void seed (uint32_t seed);
void seedWithCurrentTime();
int next();

// next() / 32767, and a value in a..b from it, in single precision.
float unit();
float range (float a, float b);
} // namespace RandomGenerator
