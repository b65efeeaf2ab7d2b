#pragma once

// Peak level of the most recent windowLength samples of each of two channels, in decibels
// (floored at -120 dB), or decibels + 100 floored at 0 when offsetLevel is set. The level is
// the same whatever the block size: after each call it covers the window that ends there.
// The window is kept as a ring in chunks of 64 samples with the peak of each, so a call
// measures only the chunks it wrote to. Changing windowLength starts the meter from silence.

#include "engine/dsp/ProcessBlock.h"

class PeakMeter : public MultiChannelProcessBlock<ProcessBlockParameters>
{
public:
    void process (float* buffer, unsigned numSamples, unsigned channel, const ProcessBlockParameters& parameters) override;

    float getLevel (unsigned channel) const noexcept { return levels[channel]; }

    int32_t unusedHop = 64;
    uint64_t windowLength = 1024;
    SampleBuffer windows[2];            // the last windowLength samples of each channel, a ring
    std::size_t writePositions[2] = {}; // where each ring takes its next sample
    float levels[2] = { 0.0f, 0.0f };
    bool offsetLevel = true;

private:
    static constexpr std::size_t chunkLength = 64;
    float chunkPeaks[2][kMaxBlockSize / chunkLength] = {};
    std::size_t ringLengths[2] = { 0, 0 };
};
