#pragma once

// Smoothed per-channel expression of MPE controllers: for each of the 16 MIDI channels five
// smoothers (slot 0 unused here, per-note pitch bend, pressure, slide, slot 4 unused here).
// Values arrive with the sample of the owner's timeline they take effect at, and every render
// names the sample it starts at, so each ramp starts on its own sample however the calls are cut.
// Audio thread only.

#include "engine/parameters/LinearSmoother.h"

#include <array>
#include <memory>

class ExpressionSmootherBank
{
public:
    static constexpr int numChannels = 16;
    enum Slot
    {
        slot0 = 0,
        pitchBendSlot = 1,
        pressureSlot = 2,
        slideSlot = 3,
        slot4 = 4,
        numSlots = 5
    };

    ExpressionSmootherBank();

    void setPitchBends (const float* values, float k, uint64_t at) { setSlot (pitchBendSlot, values, k, at); }
    void setPressures (const float* values, float k, uint64_t at) { setSlot (pressureSlot, values, k, at); }
    void setSlides (const float* values, float k, uint64_t at) { setSlot (slideSlot, values, k, at); }

    const float* renderSlot0 (int channel, uint64_t n, uint64_t at) { return renderRamped (slot0, channel, n, at, 0.0125); }
    const float* renderPitchBend (int channel, uint64_t n, uint64_t at) { return renderRamped (pitchBendSlot, channel, n, at, 0.0125); }
    const float* renderPressure (int channel, uint64_t n, uint64_t at) { return renderRamped (pressureSlot, channel, n, at, 0.08); }
    const float* renderSlide (int channel, uint64_t n, uint64_t at) { return renderRamped (slideSlot, channel, n, at, 0.0245); }

    // Slot 4 jumps to its requested value without a ramp.
    const float* renderSlot4 (int channel, uint64_t n, uint64_t at);

    LinearSmoother& smoother (int channel, Slot slot) { return *channels[clampChannel (channel)][slot]; }

    double sampleRate = 44100.0;

private:
    void setSlot (Slot slot, const float* values, float k, uint64_t at);
    const float* renderRamped (Slot slot, int channel, uint64_t n, uint64_t at, double seconds);
    static std::size_t clampChannel (int channel) noexcept;

    std::array<std::array<std::unique_ptr<LinearSmoother>, numSlots>, numChannels> channels;

    // What each slot was last given, per channel, and with which curve.
    struct Written
    {
        std::array<float, numChannels> values {};
        float curve = 0.0f;
    };
    std::array<Written, numSlots> written;
};
