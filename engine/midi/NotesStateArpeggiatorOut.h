#pragma once

// The arpeggiator's output: the note-on and note-off events it played, in time order, each at its
// sample offset in the render call. In event mode (the product's only mode) the consumer's
// clearChanged() empties it, so every render call starts a fresh list of events. Otherwise the
// note-ons stay as held notes until clearChanged() applies the releases queued since.

#include "engine/midi/NotesState.h"

class NotesStateArpeggiatorOut : public NotesState
{
public:
    explicit NotesStateArpeggiatorOut (std::size_t capacity);

    void clearChanged() override;

    // Appends a note-off event (velocity 0, no held key) and raises changed.
    bool addRelease (const NoteRecord& noteOff);

    bool eventMode = true;
    FixedList<int32_t> releasedNotes; // applied at the next clearChanged() when not in event mode
};
