#pragma once

// One note event: a held note in the kernel's note state, a step of an arpeggiator pattern, or a
// note-on / note-off event (velocity 0) in the arpeggiator's output. Copied by value.

#include <cstdint>

struct NoteRecord
{
    int32_t note = 0; // may leave 0..127 after arpeggiator transposition
    int32_t velocity = 0; // 1..127 sounding; 0 marks a note-off event
    int32_t channel = 0; // 0..15
    float position = 0.0f; // pitch position (note - 60) / 60, curve-shaped
    float value = 0.0f; // the note state's value function for the notes already held, curve-shaped
    int32_t sampleOffset = 0; // where the event falls in the current render call, 0..8192
    uint64_t sequence = 0; // note-on serial number; a note-off carries that of the note it ends
    bool releasedWhileSustained = false; // the key went up while the sustain pedal was down
};
