#pragma once

// Decides, sample by sample, where arpeggiator steps begin, and writes 1 into a trigger buffer
// there (0 when the probability gate drops the step).
//
// Contract: processSynced() runs locked to the host's song position on a grid of ticksPerQuarter
// ticks per quarter note; processFree() runs on a sample counter. Both carry their state from one
// call to the next. The owning stage writes the settings and the transport before each call.
//
// A locked step fires on the first sample whose own position is on or past its grid line, so the
// notes that begin or end on that sample (a quantised chord change) count before it.
//
// While the host loops, the locked position goes back to the loop's start where it reaches the
// loop's end, as the host's does, whether or not the host ends its block there (HostLoop): the
// loop end's grid line, which is never played, does not fire, and every pass plays the same steps.

#include "engine/dsp/HostLoop.h"
#include "engine/dsp/ProcessBlock.h"

#include <cstddef>
#include <cstdint>

class Clock : public ProcessBlock
{
public:
    void processSynced (float* triggers, std::size_t count, std::size_t startSample);
    void processFree (float* triggers, std::size_t count);

    bool probabilityPass() const;

    // Keeps the last usable tempo: zero, negative or not-a-number is ignored.
    void setTempo (double bpm) noexcept;
    double getTempo() const noexcept { return tempo; }

    bool synced = true; // locked to the host position
    double swing = 0.0; // delay of odd steps, as a fraction of a step
    double probability = 100.0; // percent chance that a due trigger is emitted
    double division = 4.0; // steps per quarter note
    int32_t ticksPerQuarter = 96;
    float stepMs = 250.0f; // free-running step length
    int32_t tickOffset = 0; // shifts the locked grid
    double position = 0.0; // host song position in quarter notes, advanced while locked
    HostLoop loop; // the host's loop while it loops
    bool playing = false;
    int64_t lastTick = -1;
    int64_t freeCounter = 0; // samples since the last free-running trigger
    bool armed = false; // a locked step boundary was reached and its trigger is still due
    bool freePhase = false; // which of the two alternating free-running lengths applies

private:
    // A position of the block that the host reported at blockStart, as the host plays it.
    double looped (double at, double blockStart) const noexcept;

    double tempo = 120.0;
};
