#pragma once

// The render tool's host: cuts the rendered time into host blocks and says, for each, where the
// transport stands at its first sample, as a DAW's play head would (tempo, time signature,
// quarter-note position, play state, cycle). While the cycle is on, a block that would run past
// the cycle's end stops there and the next block starts at the cycle's start, as most hosts do;
// a host that runs its block on through the jump reports the position after it with the next
// block (some report a block that starts right at the jump at the cycle's end). Cues start, stop
// or move the transport at a sample, where a block then begins.
//
// Before the first rendered sample come a few pre-roll blocks with the transport stopped and no
// MIDI, whose audio is thrown away: parameter changes made before playing settle there, the way
// they would in a plug-in that was loaded before the host started playing. The pre-roll lasts the
// same whatever the block size (its first block is the shorter), so what runs free meanwhile (a
// free LFO) stands at the same place at sample 0.

#include "engine/midi/TransportState.h"

#include <cstdint>
#include <vector>

struct HostClock
{
    double sampleRate = 48000.0;
    int blockSize = 512;
    double tempo = 120.0;
    double numerator = 4.0;
    int32_t denominator = 4;
    bool playing = true;
    double startPosition = 0.0; // quarter notes at the first rendered sample
    double loopStart = 0.0;     // quarter notes; a cycle only when loopEnd > loopStart
    double loopEnd = 0.0;
    bool splitsAtLoopEnd = true; // false: blocks run on through the cycle's jump
    bool reportsLoopEndAtJump = false; // a block that starts at the jump is reported at the cycle's end

    // From `sample` on the transport plays, or stands, from `position` (quarter notes).
    struct Cue
    {
        int64_t sample = 0;
        bool playing = true;
        double position = 0.0;
    };
    std::vector<Cue> cues; // in time order
};

struct HostBlock
{
    int64_t start = 0;  // the first sample on the render's timeline; negative in the pre-roll
    int length = 0;
    TransportState transport;
    bool looping = false;
};

std::vector<HostBlock> planHostBlocks (const HostClock& clock, int64_t renderedSamples);

// Pre-roll length: the parameter ramps (20 ms) with room to spare.
int64_t preRollSamples (const HostClock& clock);
