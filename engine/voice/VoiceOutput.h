#pragma once

// The control buffers a voice renders from its note events for one render call: the oscillators,
// envelopes and modulation of the voice are all built from these.

#include "engine/dsp/ProcessBlock.h"
#include "engine/voice/StepBuffer.h"

struct VoiceOutput
{
    StepBuffer gate;     // 1 while a note is on, 0 after its note-off
    StepBuffer velocity; // the note's velocity 0..1, kept through the release
    SampleBuffer pitch;  // glided note number plus per-note bend
    SampleBuffer trigger; // 1 at the sample where a new note starts
};
