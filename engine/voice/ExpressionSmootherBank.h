#pragma once

// Smoothed per-channel expression of MPE controllers: for each of the 16 MIDI channels five
// smoothers (slot 0 unused here, per-note pitch bend, pressure, slide, slot 4 unused here).
// Values arrive as controller writes (any thread); renders run on the audio thread.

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

    void setPitchBends (const float* values, float k) { setSlot (pitchBendSlot, values, k); }
    void setPressures (const float* values, float k) { setSlot (pressureSlot, values, k); }
    void setSlides (const float* values, float k) { setSlot (slideSlot, values, k); }

    const float* renderSlot0 (int channel, uint64_t n) { return renderRamped (slot0, channel, n, 0.0125); }
    const float* renderPitchBend (int channel, uint64_t n) { return renderRamped (pitchBendSlot, channel, n, 0.0125); }
    const float* renderPressure (int channel, uint64_t n) { return renderRamped (pressureSlot, channel, n, 0.08); }
    const float* renderSlide (int channel, uint64_t n) { return renderRamped (slideSlot, channel, n, 0.0245); }

    // Slot 4 jumps to its requested value without a ramp.
    const float* renderSlot4 (int channel, uint64_t n);

    LinearSmoother& smoother (int channel, Slot slot) { return *channels[clampChannel (channel)][slot]; }

    double sampleRate = 44100.0;

private:
    void setSlot (Slot slot, const float* values, float k);
    const float* renderRamped (Slot slot, int channel, uint64_t n, double seconds);
    static std::size_t clampChannel (int channel) noexcept;

    std::array<std::array<std::unique_ptr<LinearSmoother>, numSlots>, numChannels> channels;
};
