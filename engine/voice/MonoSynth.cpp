#include "engine/voice/MonoSynth.h"

#include "engine/dsp/VectorPrimitives.h"
#include "engine/voice/ExpressionSmootherBank.h"

#include <algorithm>
#include <atomic>
#include <cmath>

namespace
{
// Shared by every voice in the process; instances render on different audio threads, so each
// release takes its stamp with one atomic step.
std::atomic<uint32_t> releaseStamp { 0 };
} // namespace

MonoSynth::MonoSynth (std::size_t eventCapacity)
    : events (eventCapacity), eventOffsets (kMaxBlockSize)
{
    currentNote.note = 60;
    pitchSmoother.rampsPerSample = true;
}

uint32_t MonoSynth::takeReleaseStamp() noexcept
{
    return releaseStamp.fetch_add (1, std::memory_order_relaxed);
}

void MonoSynth::setVoice (uint64_t index, ParameterBufferList* buffers)
{
    voiceIndex = index;
    parameterBuffers = buffers;
}

bool MonoSynth::addNote (const NoteRecord& record)
{
    if (record.velocity == 0 && record.sequence != 0 && record.sequence != currentNote.sequence)
        return true;
    if (! events.add (record))
        return false;
    currentNote = record;
    channel = record.channel;
    return true;
}

void MonoSynth::addNotes (const NoteRecord* records, std::size_t count)
{
    for (std::size_t i = 0; i < count; ++i)
        addNote (records[i]);
}

void MonoSynth::release()
{
    if (currentNote.velocity == 0)
        return;
    currentNote.velocity = 0;
    events.add (currentNote);
    assignmentCounter = (int32_t) takeReleaseStamp();
}

uint64_t MonoSynth::glideSamples() const noexcept
{
    if (! glideOn || glideTime == nullptr)
        return 0;
    const double samples = (double) glideTime[0] * sampleRate * 0.001;
    return samples > 0.0 ? (uint64_t) samples : 0; // also catches NaN
}

void MonoSynth::renderPitch (uint64_t count, uint64_t start)
{
    // With no glide the pitch is the note: a glide still under way towards the same note (the
    // glide time was turned down meanwhile, or the voice slept in the middle of it) ends here,
    // since a note equal to the target moves no version and would leave the old ramp running.
    const uint64_t glide = glideSamples();
    pitchSmoother.adoptPendingTarget (glide);
    if (glide == 0 && pitchSmoother.remaining != 0)
        pitchSmoother.snap();
    bool usesBuffer = false;
    const float* glided = pitchSmoother.render (count, usesBuffer);
    float* pitch = output.pitch + start;
    vec::copy (glided, pitch, (std::size_t) count);
    lastPitch = glided[count > 0 ? count - 1 : 0];
    vec::add (pitch, bendBuffer + start, pitch, (std::size_t) count);
}

void MonoSynth::renderControlSegment (uint64_t from, uint64_t to)
{
    if (to <= from)
        return;
    const uint64_t count = to - from;
    const auto size = (std::size_t) count;

    // Each segment takes its samples from the channel's smoothers once, so a channel's ramps run
    // at their own pace whatever the block size.
    if (expressions != nullptr)
    {
        const uint64_t at = callStart + from;
        vec::copy (expressions->renderPitchBend (soundingChannel, count, at), bendBuffer + from, size);
        vec::copy (expressions->renderPressure (soundingChannel, count, at), pressureBuffer + from, size);
        vec::copy (expressions->renderSlide (soundingChannel, count, at), slideBuffer + from, size);
    }
    else
    {
        vec::zero (bendBuffer + from, size);
        vec::zero (pressureBuffer + from, size);
        vec::zero (slideBuffer + from, size);
    }

    renderPitch (count, from);
}

void MonoSynth::renderNoteEvents (uint64_t n)
{
    n = std::min<uint64_t> (n, kMaxBlockSize);
    vec::zero (output.trigger, (std::size_t) n);
    eventOffsets.clear();

    uint64_t previous = 0;
    std::size_t played = 0;
    for (; played < events.size(); ++played)
    {
        const NoteRecord& event = events[played];
        const uint64_t offset = (uint64_t) std::max (event.sampleOffset, 0);
        if (offset >= n)
            break;

        const bool noteOn = event.velocity != 0;
        const float v = noteOn ? (float) event.velocity / 127.0f : lastVelocity;

        // The segment before the event still belongs to the note that was playing.
        renderControlSegment (previous, offset);
        soundingChannel = event.channel;

        if (noteOn && event.sequence != lastSequence)
        {
            output.trigger[offset] = 1.0f;
            lastSequence = event.sequence;
        }

        output.gate.addEvent (noteOn ? 1.0f : 0.0f, offset);
        output.velocity.addEvent (v, offset);
        if (eventOffsets.empty() || eventOffsets.back() != (uint32_t) offset)
            eventOffsets.add ((uint32_t) offset);

        // The glide towards the event's note starts with the next segment. There is no earlier
        // pitch to glide from for the very first note.
        pitchSmoother.writeControllerValue ((float) event.note);
        if (noteOn && ! pitchStarted)
        {
            pitchSmoother.snap();
            pitchSmoother.seenVersion = pitchSmoother.getVersion();
            pitchStarted = true;
        }

        lastVelocity = v;
        previous = offset;
    }

    // Events beyond this call keep their place relative to the next one.
    events.removeFirst (played);
    for (auto& later : events)
        later.sampleOffset -= (int32_t) n;

    renderControlSegment (previous, n);
    output.gate.render (n);
    output.velocity.render (n);
}

void MonoSynth::clearNoteEvents()
{
    events.clear();
    eventOffsets.clear();
    output.gate.clearEvents();
    output.velocity.clearEvents();
    vec::zero (output.pitch, kMaxBlockSize);
    vec::zero (output.trigger, kMaxBlockSize);
    vec::zero (output.gate.buffer, kMaxBlockSize);
    vec::zero (output.velocity.buffer, kMaxBlockSize);
}
