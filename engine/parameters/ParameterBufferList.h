#pragma once

// How the kernel hands each parameter's block buffer to the voice and the other blocks. An entry
// may keep per-voice copies: a voice modulates its own copy in place, never the shared buffer.
// A copy is refreshed from the shared buffer when it is first asked for to be written in a block
// (getBuffer); until then readers are handed the shared buffer, which holds the same values
// (readBuffer).
//
// Entries are created before rendering starts (ensure); on the audio thread getBuffer() never
// allocates and returns null for an index it has no entry for.

#include "engine/dsp/ProcessBlock.h"

#include <cstdint>
#include <memory>
#include <vector>

struct ParameterBufferEntry
{
    float* buffer = nullptr; // the parameter's shared block buffer (its smoother's), not owned
    bool usesBuffer = false;
    bool hasVoiceBuffers = false;
    std::vector<SampleBuffer> voiceBuffers;
    std::unique_ptr<bool[]> voiceFilled;
    uint64_t voiceCount = 1;
};

class ParameterBufferList
{
public:
    void ensure (uint64_t index);

    // Gives an entry `count` per-voice copies (zeroed).
    void addVoiceCopies (uint64_t index, uint64_t count);

    // After the kernel rendered a parameter's smoother for this block.
    void blockRendered (uint64_t index, float* buffer, bool refilled);

    // The voice's copy to modify (refreshed first if this block has not touched it yet).
    float* getBuffer (uint64_t voice, uint64_t index);

    // The values a voice sees, to read only: its copy once written this block, else the shared
    // buffer.
    const float* readBuffer (uint64_t voice, uint64_t index) noexcept;

    std::size_t size() const noexcept { return entries.size(); }
    ParameterBufferEntry* getEntry (uint64_t index) noexcept { return index < entries.size() ? entries[index].get() : nullptr; }

    std::vector<std::unique_ptr<ParameterBufferEntry>> entries;
    uint64_t voiceCount = 0;
    uint64_t displayVoice = 0;
    uint64_t blockLength = 0;
};
