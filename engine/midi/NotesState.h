#pragma once

// The record of which notes are down: a list of records in arrival order (a note held on two
// channels, or struck twice with different velocities, has a record for each) and the ascending
// set of held note numbers, each once.
//
// The kernel's MIDI layer feeds it note-ons, note-offs and the sustain pedal; the arpeggiator
// builds its pattern from it; voice assignment reads it and then calls clearChanged(). Every
// operation runs on the audio thread and works in storage sized at construction: when the list
// is full, the oldest record makes room, as a stolen note would.

#include "engine/midi/FixedList.h"
#include "engine/midi/NoteRecord.h"

#include <cstddef>
#include <cstdint>

// An optional source of a note's value, called with the number of records already held.
// A plain function and context rather than std::function, so binding copies never allocate.
struct NoteValueFunction
{
    using Function = float (*) (void* context, int32_t heldCount);

    Function function = nullptr;
    void* context = nullptr;

    explicit operator bool() const noexcept { return function != nullptr; }
    float operator() (int32_t heldCount) const { return function (context, heldCount); }
};

class NotesState
{
public:
    static constexpr std::size_t defaultCapacity = 128;
    static constexpr int32_t maxSampleOffset = 8192;

    explicit NotesState (std::size_t capacity = defaultCapacity);
    virtual ~NotesState() = default;

    NotesState (const NotesState&) = delete;
    NotesState& operator= (const NotesState&) = delete;

    // Adds a note and returns its note-on sequence number. A record equal in note, velocity,
    // channel and (unclamped) offset is replaced.
    uint64_t noteOn (int32_t note, int32_t velocity, int32_t channel, int32_t sampleOffset);

    static constexpr int32_t anyChannel = -1;

    // Releases the note's records on the channel when it holds any, else on every channel: the
    // same pitch held on two channels (an MPE controller's rows, or a fast repeat it sent on the
    // next channel) is two notes, while a note-off sent on another channel than its note-on
    // still ends it. While the pedal is down (and not forced) the records stay and are marked;
    // the pedal's release ends them.
    void noteOff (int32_t note, bool force = false, int32_t channel = anyChannel);

    void setSustain (bool on);

    // Releases every record held on the channel, as note-offs for them would: while the pedal is
    // down the records stay and are marked. Records of the same notes on other channels stay.
    // False when the channel held nothing.
    bool releaseChannel (int32_t channel);

    // Called by whoever consumed the state.
    virtual void clearChanged();

    // The owner's reset (prepare, all notes off): nothing held, pedal up, changed raised.
    void clear();

    // Takes over another state's curve and value-function bindings.
    void copyBindingsFrom (const NotesState& other) noexcept;

    bool isHeld (int32_t note) const noexcept;

    // The process-wide note-on counter's next value (for tests and diagnostics).
    static uint64_t peekNextSequence() noexcept;

    int32_t lastNote = 60; // note of the record whose removal last emptied the list
    int32_t lastChannel = 0;
    bool sustain = false;
    const float* positionCurve = nullptr; // not owned
    const float* valueCurve = nullptr; // not owned
    NoteValueFunction valueFunction;
    FixedList<NoteRecord> notes;
    FixedList<int32_t> heldKeys; // ascending
    bool changed = false;

protected:
    // Removes the records the predicate selects and erases keys left without a record. Keeps
    // lastNote / lastChannel on the record whose removal empties the list.
    template <typename Predicate>
    bool removeRecords (Predicate shouldRemove);

    void insertKey (int32_t note);
    void eraseKey (int32_t note);
};
