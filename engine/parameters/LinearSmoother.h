#pragma once

// Turns a target value into a linear ramp and renders it block by block into its own buffer.
//
// Threads: the requested target and the version counter may be written from any thread (a
// controller writes the target and then bumps the version; the renderer adopts the target only
// after it sees a new version). The ramp state (end, step, remaining) and the buffer belong to
// the rendering thread; setTarget() is called there too (the kernel hands parameter changes
// over to the audio thread) or before rendering starts.

#include "engine/dsp/ProcessBlock.h"

#include <atomic>
#include <cstdint>

class LinearSmoother
{
public:
    explicit LinearSmoother (float initialValue = 0.0f);

    // Ramps from the current value (also mid-ramp) to x over `ramp` samples; 0 jumps.
    void setTarget (float x, uint64_t ramp, bool roundToInteger);

    // Adopts a target that a controller wrote since the last call, ramping over `ramp` samples.
    void adoptPendingTarget (uint64_t ramp);

    // Renders the next n (<= 4096) values. usesBuffer is set whenever the buffer was written.
    const float* render (uint64_t n, bool& usesBuffer);

    // Whether render (n) would leave everything as it is: no ramp, and the buffer already holds
    // n copies of the value. A caller with many smoothers passes those over without a call.
    bool holdsFilled (uint64_t n) const noexcept { return remaining == 0 && filled && (n < capacity ? n : capacity) == filledLength; }

    // Jumps to the requested target: nothing remains of a ramp.
    void snap();

    // Controller write, from any thread: a changed value becomes the target and the version moves.
    void writeControllerValue (float value);

    // The value the next render starts from.
    float currentValue() const noexcept { return (float) remaining * step + end; }
    float getTarget() const noexcept { return target.load (std::memory_order_relaxed); }
    uint32_t getVersion() const noexcept { return version.load (std::memory_order_acquire); }
    void bumpVersion() noexcept { version.fetch_add (1, std::memory_order_acq_rel); }

    float* getBuffer() noexcept { return buffer; }

    // Works out each value of a ramp from the samples left to its end, rather than stepping from
    // the call's first value: the ramp then comes out the same to the last bit however its calls
    // are cut (a glide heard through a note whose host blocks vary).
    bool rampsPerSample = false;

    std::atomic<float> target;
    float end;
    float step = 0.0f;
    uint64_t remaining = 0;
    std::atomic<uint32_t> version { 0 };
    uint32_t seenVersion = 0;
    bool filled = false;
    uint64_t filledLength = 0;
    static constexpr uint64_t capacity = kMaxBlockSize;

private:
    void startRamp (float x, uint64_t ramp);

    SampleBuffer buffer;
};

// The default parameter ramp, 20 ms: 881 samples at 44.1 kHz, 959 at 48 kHz (the single-precision
// constant makes both fall just short of the whole number).
inline uint64_t rampSamplesForSampleRate (double sampleRate)
{
    return (uint64_t) ((double) (float) sampleRate * (double) 0.02f);
}
