/*
 * Keeps the held-note records and the ascending key set in step. noteOn replaces an identical
 * record, drops the oldest record when the list is full, and inserts the key. noteOff,
 * releaseChannel and the pedal's release all go through removeRecords, which drops the selected
 * records, erases keys left without a record, and remembers the last note when the list empties.
 * While the pedal is down, an unforced release marks records instead of removing them, and
 * setSustain(false) later removes the marked ones.
 */
#include "engine/midi/NotesState.h"

#include "engine/parameters/ShapeCurve.h"

#include <algorithm>
#include <atomic>

namespace
{
// Shared by every note state in the process; instances render on different audio threads, so
// each note-on takes its number with one atomic step.
std::atomic<uint64_t> noteSequence { 1 };

// A null curve, or a curve amount of 0, leaves x unchanged; any other amount applies shapeCurve.
float shaped (float x, const float* curve)
{
    if (curve == nullptr || *curve == 0.0f)
        return x;
    return shapeCurve (x, *curve);
}
} // namespace

NotesState::NotesState (std::size_t capacity) : notes (capacity), heldKeys (capacity)
{
}

uint64_t NotesState::peekNextSequence() noexcept
{
    return noteSequence.load (std::memory_order_relaxed);
}

uint64_t NotesState::noteOn (int32_t note, int32_t velocity, int32_t channel, int32_t sampleOffset)
{
    // An identical note-on replaces its earlier record, so the same event arriving twice leaves a
    // single record.
    notes.removeIf ([&] (const NoteRecord& r) {
        return r.note == note && r.velocity == velocity && r.channel == channel && r.sampleOffset == sampleOffset;
    });

    // When the list is full, the oldest record (index 0 in arrival order) makes room. Its key is
    // erased only if no other record still holds that note. The empty() check stops a
    // zero-capacity list from indexing element 0.
    if (notes.full() && ! notes.empty())
    {
        const int32_t dropped = notes[0].note;
        notes.remove (0);
        if (! isHeld (dropped))
            eraseKey (dropped);
    }

    NoteRecord record;
    record.note = note;
    record.velocity = velocity;
    record.channel = channel;
    record.position = shaped (((float) note - 60.0f) / 60.0f, positionCurve);
    // The value function receives the number of records left after the replacement and eviction
    // above, so the third distinct note sees 2.
    record.value = valueFunction ? shaped (valueFunction ((int32_t) notes.size()), valueCurve) : 0.0f;
    record.sampleOffset = std::clamp (sampleOffset, 0, maxSampleOffset);
    record.sequence = noteSequence.fetch_add (1, std::memory_order_relaxed);

    if (! notes.add (record))
        return 0; // a zero-capacity state holds nothing

    insertKey (note);
    changed = true;
    return record.sequence;
}

void NotesState::noteOff (int32_t note, bool force, int32_t channel)
{
    // onChannel is true only when a channel was given and some record of this note is on it.
    // Otherwise the note is released on every channel: with note 60 held on channels 1 and 2, a
    // note-off on channel 3 ends both records.
    const bool onChannel = channel != anyChannel && std::any_of (notes.begin(), notes.end(), [=] (const NoteRecord& r) {
                               return r.note == note && r.channel == channel;
                           });
    const auto released = [=] (const NoteRecord& r) { return r.note == note && (! onChannel || r.channel == channel); };

    // Under the pedal nothing is removed and changed stays as it was.
    if (sustain && ! force)
    {
        for (auto& r : notes)
            if (released (r))
                r.releasedWhileSustained = true;
        return;
    }

    removeRecords (released);
    if (! isHeld (note))
        eraseKey (note);
    changed = true;
}

void NotesState::setSustain (bool on)
{
    sustain = on;
    if (on)
        return;

    // Only the records whose key went up under the pedal end. A key struck again before the pedal
    // came up has a fresh, unmarked record: it is physically held and keeps sounding.
    if (removeRecords ([] (const NoteRecord& r) { return r.releasedWhileSustained; }))
        changed = true;
}

bool NotesState::releaseChannel (int32_t channel)
{
    const auto onChannel = [channel] (const NoteRecord& r) { return r.channel == channel; };

    // Under the pedal this returns true as soon as any record on the channel is marked, even
    // though none has been removed yet.
    if (sustain)
    {
        bool found = false;
        for (auto& r : notes)
            if (onChannel (r))
                found = r.releasedWhileSustained = true;
        return found;
    }

    if (! removeRecords (onChannel))
        return false;
    changed = true;
    return true;
}

void NotesState::clearChanged()
{
    changed = false;
}

void NotesState::clear()
{
    notes.clear();
    heldKeys.clear();
    sustain = false;
    changed = true;
}

void NotesState::copyBindingsFrom (const NotesState& other) noexcept
{
    positionCurve = other.positionCurve;
    valueCurve = other.valueCurve;
    valueFunction = other.valueFunction;
}

bool NotesState::isHeld (int32_t note) const noexcept
{
    return std::any_of (notes.begin(), notes.end(), [note] (const NoteRecord& r) { return r.note == note; });
}

template <typename Predicate>
bool NotesState::removeRecords (Predicate shouldRemove)
{
    // The last selected record is found before removal, and its note and channel are copied,
    // because removeIf moves elements and the pointer would then refer to a shifted slot.
    const NoteRecord* lastRemoved = nullptr;
    for (const auto& r : notes)
        if (shouldRemove (r))
            lastRemoved = &r;

    if (lastRemoved == nullptr)
        return false;

    const int32_t removedNote = lastRemoved->note;
    const int32_t removedChannel = lastRemoved->channel;
    notes.removeIf (shouldRemove);

    // lastNote and lastChannel change only when this removal empties the list.
    if (notes.empty())
    {
        lastNote = removedNote;
        lastChannel = removedChannel;
    }

    // Each key is checked against the remaining records; removeIf keeps the surviving keys
    // ascending.
    heldKeys.removeIf ([this] (int32_t key) { return ! isHeld (key); });
    return true;
}

void NotesState::insertKey (int32_t note)
{
    auto* at = std::lower_bound (heldKeys.begin(), heldKeys.end(), note);
    if (at == heldKeys.end() || *at != note)
        heldKeys.insert ((std::size_t) (at - heldKeys.begin()), note);
}

void NotesState::eraseKey (int32_t note)
{
    auto* at = std::lower_bound (heldKeys.begin(), heldKeys.end(), note);
    if (at != heldKeys.end() && *at == note)
        heldKeys.remove ((std::size_t) (at - heldKeys.begin()));
}
