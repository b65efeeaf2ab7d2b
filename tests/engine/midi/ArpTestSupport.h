#pragma once

// Helpers for the arpeggiator tests: holding notes, reading a pattern and collecting the output's
// note events with absolute sample times.

#include "engine/midi/Arpeggiator.h"

#include <cstdint>
#include <initializer_list>
#include <ostream>
#include <vector>

struct NoteEvent
{
    int64_t time; // absolute sample
    int32_t note;
    int32_t velocity; // 0: note-off
    uint64_t sequence;

    bool operator== (const NoteEvent& other) const
    {
        return time == other.time && note == other.note && velocity == other.velocity;
    }
};

inline std::ostream& operator<< (std::ostream& os, const NoteEvent& e)
{
    return os << "{" << e.time << ", " << e.note << ", " << e.velocity << "}";
}

inline void hold (NotesState& state, std::initializer_list<int32_t> notes, int32_t velocity = 100)
{
    for (auto n : notes)
        state.noteOn (n, velocity, 0, 0);
}

// Moves the output's events into `log`, stamped with the call's start, and empties the output
// the way voice assignment does.
inline void takeEvents (NotesStateArpeggiatorOut& output, int64_t callStart, std::vector<NoteEvent>& log)
{
    for (const auto& r : output.notes)
        log.push_back ({ callStart + r.sampleOffset, r.note, r.velocity, r.sequence });
    output.clearChanged();
}

// The first note of every step.
inline std::vector<int32_t> patternNotes (const VorkalDSP::Arpeggiator& arp)
{
    std::vector<int32_t> notes;
    for (std::size_t i = 0; i < arp.getPatternLength(); ++i)
        notes.push_back (arp.getStep (i)[0].note);
    return notes;
}

inline std::vector<NoteEvent> noteOns (const std::vector<NoteEvent>& log)
{
    std::vector<NoteEvent> ons;
    for (const auto& e : log)
        if (e.velocity > 0)
            ons.push_back (e);
    return ons;
}
