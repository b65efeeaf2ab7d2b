/*
 * Keeps one heap entry per parameter index that points at the kernel's shared block buffer and may
 * hold per-voice copies of it. After each block the kernel calls blockRendered, which records a
 * refilled buffer and marks every voice copy stale. getBuffer then copies the shared buffer into a
 * voice's copy the first time that voice asks to write, and readBuffer hands out that copy only
 * once it has been filled. Only ensure and addVoiceCopies allocate, so entries must be made before
 * rendering.
 */
#include "engine/parameters/ParameterBufferList.h"

#include "engine/dsp/VectorPrimitives.h"

#include <algorithm>

void ParameterBufferList::ensure (uint64_t index)
{
    // Grows the table up to and including index; earlier entries keep their addresses because each
    // is its own heap object.
    while (entries.size() <= index)
        entries.push_back (std::make_unique<ParameterBufferEntry>());
}

void ParameterBufferList::addVoiceCopies (uint64_t index, uint64_t count)
{
    ensure (index);
    auto& e = *entries[index];
    // A count of zero still gets one copy, so copy 0 always exists for the fallback below.
    count = std::max<uint64_t> (1, count);
    e.voiceBuffers.resize (count);
    // The value-initialised array is all false: every copy starts stale.
    e.voiceFilled.reset (new bool[count]());
    e.voiceCount = count;
    e.hasVoiceBuffers = true;
}

void ParameterBufferList::blockRendered (uint64_t index, float* buffer, bool refilled)
{
    auto* e = getEntry (index);
    if (e == nullptr)
        return;

    // Without a refill the previously recorded buffer pointer stays in place.
    if (refilled)
    {
        e->buffer = buffer;
        e->usesBuffer = true;
    }

    if (e->hasVoiceBuffers)
        std::fill (e->voiceFilled.get(), e->voiceFilled.get() + e->voiceCount, false);
}

float* ParameterBufferList::getBuffer (uint64_t voice, uint64_t index)
{
    auto* e = getEntry (index);
    if (e == nullptr)
        return nullptr;

    if (! e->hasVoiceBuffers)
        return e->buffer;

    // A voice beyond the copies shares copy 0: with 4 copies, voice 6 writes copy 0.
    const uint64_t v = voice < e->voiceCount ? voice : 0;
    if (e->buffer == nullptr)
        return nullptr;

    if (! e->voiceFilled[v])
    {
        // At most kMaxBlockSize samples are copied, even if blockLength is larger.
        vec::copy (e->buffer, e->voiceBuffers[v], (std::size_t) std::min<uint64_t> (blockLength, kMaxBlockSize));
        e->voiceFilled[v] = true;
    }
    return e->voiceBuffers[v];
}

const float* ParameterBufferList::readBuffer (uint64_t voice, uint64_t index) noexcept
{
    auto* e = getEntry (index);
    if (e == nullptr)
        return nullptr;
    if (! e->hasVoiceBuffers || e->buffer == nullptr)
        return e->buffer;

    const uint64_t v = voice < e->voiceCount ? voice : 0;
    return e->voiceFilled[v] ? e->voiceBuffers[v].get() : e->buffer;
}
