#include "engine/dsp/RandomGenerator.h"

#include <atomic>
#include <ctime>

namespace RandomGenerator
{
namespace
{
    // The classic 32-bit linear congruential step with 15-bit results (high bits of the state).
    std::atomic<uint32_t> state { 1 };

    constexpr uint32_t advance (uint32_t x) noexcept { return x * 214013u + 2531011u; }
} // namespace

void seed (uint32_t s)
{
    state.store (s, std::memory_order_relaxed);
}

void seedWithCurrentTime()
{
    seed ((uint32_t) std::time (nullptr));
}

int next()
{
    uint32_t current = state.load (std::memory_order_relaxed);
    uint32_t updated;
    do
        updated = advance (current);
    while (! state.compare_exchange_weak (current, updated, std::memory_order_relaxed));
    return (int) ((updated >> 16) & 0x7fffu);
}

float unit()
{
    return (float) next() / 32767.0f;
}

float range (float a, float b)
{
    return unit() * (b - a) + a;
}
} // namespace RandomGenerator
