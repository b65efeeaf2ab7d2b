#pragma once

// A clock with its trigger buffer, following the host transport, and a map from the kernel's
// parameter indexes to the stage's setting slots.
//
// Contract: prepare() before audio; setTransport() at the start of every render call; then the
// derived stage runs the clock over at most `capacity` samples with runClock(). Tempo that is
// zero, negative or not a number is ignored (the last usable tempo stays, 120 BPM at first).

#include "engine/dsp/ProcessBlock.h"
#include "engine/midi/Clock.h"
#include "engine/midi/TransportState.h"

#include <cstddef>
#include <cstdint>
#include <map>
#include <memory>

class SyncStage
{
public:
    SyncStage();
    virtual ~SyncStage() = default;

    virtual void prepare (double sampleRate);
    virtual void setTransport (const TransportState& transport);

    // Fills the setting map; called while the kernel is built, never on the audio thread.
    void mapParameter (uint64_t parameterIndex, uint64_t settingSlot);

    double getTempo() const noexcept { return tempo; }

    std::map<uint64_t, uint64_t> settingMap;
    std::unique_ptr<Clock> clock;
    SampleBuffer triggers;
    const std::size_t capacity = SampleBuffer::capacity();
    bool isPlaying = false;

protected:
    // Clears the triggers of the call and lets the clock write them, locked or free-running.
    void runClock (std::size_t count, std::size_t startSample);

    double tempo = 120.0;
};
