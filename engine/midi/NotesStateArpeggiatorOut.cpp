/*
 * Holds the arpeggiator's output events. clearChanged wipes them in event mode; otherwise it
 * applies the queued releases as note-offs.
 */
#include "engine/midi/NotesStateArpeggiatorOut.h"

NotesStateArpeggiatorOut::NotesStateArpeggiatorOut (std::size_t capacity)
    : NotesState (capacity), releasedNotes (capacity)
{
}

void NotesStateArpeggiatorOut::clearChanged()
{
    if (eventMode)
    {
        notes.clear();
        heldKeys.clear();
        sustain = false;
    }
    else
    {
        for (const int32_t note : releasedNotes)
            noteOff (note, false);
        releasedNotes.clear();
    }
    changed = false;
}

// Returns false and queues nothing when the list is full.
bool NotesStateArpeggiatorOut::addRelease (const NoteRecord& noteOff)
{
    if (! notes.add (noteOff))
        return false;
    changed = true;
    if (! eventMode)
        releasedNotes.add (noteOff.note);
    return true;
}
