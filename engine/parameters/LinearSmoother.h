#pragma once

// Turns a target value into a linear ramp and renders it block by block into its own buffer.
//
// Threads: the requested target and the version counter may be written from any thread (a
// controller writes the target and then bumps the version; the renderer adopts the target only
// after it sees a new version). The ramp state (end, step, remaining) and the buffer belong to
// the rendering thread; setTarget() is called there too (the kernel hands parameter changes
// over to the audio thread) or before rendering starts.
//
// A controller's smoother may instead take its values with the sample they take effect at, on
// its owner's timeline (scheduleTarget, audio thread), and render with renderFrom(), which starts
// each ramp on its own sample inside the render however the owner's calls are cut.

#include "engine/dsp/ProcessBlock.h"

#include <atomic>
#include <cstdint>
#include <memory>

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

    // Room for scheduled values, made before rendering starts: more than the controller samples
    // of one render call (a controller takes effect on every 32nd sample at most).
    static constexpr std::size_t scheduleRoom = kMaxBlockSize / 32 + 32;
    void reserveSchedule (std::size_t room = scheduleRoom);

    // From sample `at` of the owner's timeline on, the smoother heads for `value` (audio thread;
    // values come in the order of their samples). A value equal to the last one scheduled
    // changes nothing; one for the sample of the last replaces it. With the schedule full, the
    // last one takes the new value.
    void scheduleTarget (float value, uint64_t at);

    // Renders the n (<= 4096) values from sample `at` of the owner's timeline: each scheduled
    // value due by then starts a ramp of `ramp` samples on its own sample (of several due by the
    // first sample, the last one written).
    const float* renderFrom (uint64_t at, uint64_t n, uint64_t ramp);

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
    struct Scheduled
    {
        uint64_t at;
        float value;
    };

    void startRamp (float x, uint64_t ramp);
    void writeRamp (float* out, uint64_t n);

    SampleBuffer buffer;
    std::unique_ptr<Scheduled[]> schedule;
    std::size_t scheduleCapacity = 0, scheduleFirst = 0, scheduled = 0;
};

// The default parameter ramp, 20 ms: 881 samples at 44.1 kHz, 959 at 48 kHz (the single-precision
// constant makes both fall just short of the whole number).
inline uint64_t rampSamplesForSampleRate (double sampleRate)
{
    return (uint64_t) ((double) (float) sampleRate * (double) 0.02f);
}
