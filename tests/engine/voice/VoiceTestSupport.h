#pragma once

// A voice with nothing but the note-event machinery of MonoSynth, and a record builder.

#include "engine/voice/MonoSynth.h"

struct BareVoice : MonoSynth
{
    explicit BareVoice (std::size_t capacity = defaultEventCapacity) : MonoSynth (capacity) { prepare (1, 48000.0); }

    bool isAmpIdle() override { return output.gate.value == 0.0f; } // no note played yet, or released
    void render (float*, uint64_t, uint64_t) override {}
    bool isSounding() override { return true; }
    void forceRelease() override { ++forcedReleases; }

    int forcedReleases = 0;
};

inline NoteRecord record (int note, int velocity, int offset = 0, uint64_t sequence = 0, int channel = 0)
{
    NoteRecord r;
    r.note = note;
    r.velocity = velocity;
    r.sampleOffset = offset;
    r.sequence = sequence;
    r.channel = channel;
    return r;
}
