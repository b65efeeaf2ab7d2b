#pragma once

// The base of every voice. Once per render call it turns the note events that voice assignment
// queued for it into sample-accurate control buffers (VoiceOutput): gate, velocity, a one-sample
// trigger at each new note, the glided pitch in note numbers with the note's pitch bend added, and
// the pressure and slide of the MIDI channel of the note being played.
//
// Contract (audio thread only): voice assignment appends events with addNote() / release(), in
// ascending sample offset relative to the next render call; renderNoteEvents(n) plays the events
// that fall inside the call and keeps later ones, shifted, for the next call. The control buffers
// are rendered every call, also while the voice is silent, so what reads them (the modulation
// envelope, the LFO) never sees a stale block. The event queue holds every event of a render call;
// nothing allocates after construction.

#include "engine/dsp/ProcessBlock.h"
#include "engine/midi/FixedList.h"
#include "engine/midi/NoteRecord.h"
#include "engine/midi/TransportState.h"
#include "engine/parameters/LinearSmoother.h"
#include "engine/voice/VoiceOutput.h"

#include <cstddef>
#include <cstdint>

class ExpressionSmootherBank;
class ParameterBufferList;

class MonoSynth : public ProcessBlock
{
public:
    static constexpr std::size_t defaultEventCapacity = 1024;

    explicit MonoSynth (std::size_t eventCapacity = defaultEventCapacity);

    virtual void setVoice (uint64_t index, ParameterBufferList* buffers);
    virtual bool isAmpIdle() = 0;
    virtual void render (float* out, uint64_t n, uint64_t channelIndex) = 0;
    virtual void setTransport (const TransportState& transport, uint64_t startSample) {}
    virtual void applyRetrigger() {}
    virtual bool isSounding() = 0;
    virtual void forceRelease() {}

    // Voice assignment: the record is queued and becomes the voice's current note. A full queue
    // (more events than one render call can carry) drops the event and returns false.
    // A note-off ends only the note it belongs to: one carrying the sequence of an earlier
    // note-on (an arpeggiator step whose gate outlasts the next step's start) is dropped, so it
    // neither closes the gate of the note now playing nor pulls its pitch back. A note-off
    // without a sequence (the release of the last held key) ends whatever plays.
    bool addNote (const NoteRecord& record);
    void addNotes (const NoteRecord* records, std::size_t count);

    // Ends the current note, if it sounds: queues its note-off and stamps the voice with the
    // process-wide release counter (voices released longest ago are stolen first).
    void release();

    // Consumes the events inside a call of n samples (1..4096) into the control buffers.
    void renderNoteEvents (uint64_t n);

    // One glide segment of count samples at sample start, with the bend added.
    void renderPitch (uint64_t count, uint64_t start);

    // The glide length in samples, from the first sample of the Glide buffer.
    uint64_t glideSamples() const noexcept;

    // Empties the queue and clears the control buffers; keeps the held gate and velocity values
    // and the glide smoother.
    void clearNoteEvents();

    static uint32_t takeReleaseStamp() noexcept;

    SampleBuffer bendBuffer;     // the note channel's pitch bend, semitones
    SampleBuffer pressureBuffer; // the note channel's pressure 0..1
    SampleBuffer slideBuffer;    // the note channel's slide (CC 74) 0..1
    ParameterBufferList* parameterBuffers = nullptr;
    float lastVelocity = 0.0f;
    bool retrigger = false;
    FixedList<NoteRecord> events;
    bool active = true;
    uint64_t voiceIndex = 0;
    bool newest = false;
    NoteRecord currentNote;
    VoiceOutput output;
    ExpressionSmootherBank* expressions = nullptr;
    int32_t assignmentCounter = 0;
    int32_t channel = 0;
    uint64_t lastSequence = 0;
    const float* glideTime = nullptr; // milliseconds, the Glide buffer of this block
    uint64_t callStart = 0; // where this render call starts on the kernel's timeline
    float lastPitch = 60.0f;
    bool glideOn = true;
    LinearSmoother pitchSmoother { 0.0f };

    // Where this call's events fell: distinct sample offsets, ascending.
    FixedList<uint32_t> eventOffsets;

protected:
    // Pitch, bend, pressure and slide for samples [from, to) of the call.
    void renderControlSegment (uint64_t from, uint64_t to);

    // The channel whose expression the control buffers follow: that of the last event played.
    int32_t soundingChannel = 0;

    // The first note after construction starts at its pitch instead of gliding up from note 0.
    bool pitchStarted = false;
};
