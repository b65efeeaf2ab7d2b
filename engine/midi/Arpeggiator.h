#pragma once

// Turns the held notes into a repeating pattern of steps and plays them as note events.
//
// Contract: buildPattern() rebuilds the pattern from the input notes and the settings.
// process (triggers, count) reads one trigger value per sample (above 0 starts a step, exactly
// 0.5 a silent step, -1 ends every note when gateFromClock is set) and appends to `output` the
// note-ons of each step and the note-offs of the gate, each at its own sample offset and in time
// order, however many steps fall in one call. Settings are plain fields written on the audio
// thread. All storage is sized at construction: neither call allocates.

#include "engine/dsp/ProcessBlock.h"
#include "engine/midi/ArpMode.h"
#include "engine/midi/NotesStateArpeggiatorOut.h"

#include <cstddef>
#include <cstdint>
#include <random>
#include <vector>

// The notes of one pattern step, sounded together: a view into the arpeggiator's pattern, valid
// until the next rebuild.
struct ArpStep
{
    const NoteRecord* records = nullptr;
    std::size_t count = 0;

    std::size_t size() const noexcept { return count; }
    const NoteRecord& operator[] (std::size_t i) const noexcept { return records[i]; }
    const NoteRecord* begin() const noexcept { return records; }
    const NoteRecord* end() const noexcept { return records + count; }
};

// A note the arpeggiator started.
struct PlayingNote
{
    NoteRecord record; // copy of the pattern's record
    int32_t soundingNote = 0; // record.note + transpose: the pitch played and released
    uint64_t elapsed = 0; // samples since the note started
    bool active = false; // until released
    uint64_t sequence = 0; // of its note-on; its note-off carries it
};

namespace VorkalDSP
{
class Arpeggiator : public ProcessBlock
{
public:
    static constexpr std::size_t maxInputNotes = NotesState::defaultCapacity;
    static constexpr int64_t maxOctaves = 8;
    static constexpr std::size_t maxStepNotes = 256;
    static constexpr int32_t restartRepeatCount = 99;

    // An empty list gets "Normal" so that a mode always exists. The shuffle modes' generator is
    // seeded here, from the system's random source, and never again on the audio thread.
    explicit Arpeggiator (std::vector<ArpMode> modeList);

    void buildPattern();
    void process (float* triggers, std::size_t count);

    // Points the arpeggiator at the held notes and copies their curve and value bindings into
    // the output, so played notes are shaped like held ones.
    void setInput (const NotesState* notes) noexcept;

    // What the kernel does when notes arrive after none were held: the next trigger starts the
    // pattern from its first step, whatever the repeat count.
    void restart() noexcept;

    // Silently forgets the notes it started: the voice no longer follows this arpeggiator.
    void forgetSoundingNotes() noexcept;

    // Ends the notes it started from the channel's keys with note-offs at the start of the next
    // call, rather than at the end of their gate; a repeat does not sound them again.
    void endChannelNotes (int32_t channel) noexcept;

    // Keeps the last usable tempo: zero, negative or not-a-number is ignored.
    void setTempo (double bpm) noexcept;
    double getTempo() const noexcept { return tempo; }

    // Reseeds the shuffle generator, for reproducible renders and tests.
    void seedShuffle (uint32_t seed);

    std::size_t getPatternLength() const noexcept { return pattern.size(); }
    ArpStep getStep (std::size_t index) const noexcept;
    ArpStep getBassStep() const noexcept { return { bassStep.begin(), bassStep.size() }; }
    const FixedList<PlayingNote>& getActiveNotes() const noexcept { return activeNotes; }

    // Settings.
    bool gateFromClock = false; // notes end at a trigger of -1 instead of after the gate time
    bool synced = false; // step length from tempo and division rather than stepMs
    double gate = 0.5; // note length as a fraction of the step
    int32_t maxCycles = 0; // stop sounding after this many pattern wraps; 0 never
    int32_t repeat = 1; // times each step sounds before the next
    double division = 4.0; // steps per quarter note
    float stepMs = 250.0f; // step length when not synced
    double humanize = 0.0; // random velocity deviation, percent of 127
    const float* humanizeSource = nullptr; // per-sample humanize, overrides humanize
    bool fixedVelocity = false;
    double velocity = 100.0; // fixed velocity, percent
    const float* velocitySource = nullptr; // per-sample fixed velocity, overrides velocity
    double probability = 100.0; // percent chance that a trigger sounds
    int32_t stride = 1; // positions advanced per new step
    int32_t indexOffset = 0;
    int32_t notesPerStep = 1;
    int32_t noteSpacing = 1;
    float spread = 0.0f; // velocity spread across a step's notes, percent
    int32_t wrapMode = 0; // 1 mirrors extra positions at the pattern ends
    bool muteSkipped = false; // a failed probability still advances the pattern, silently
    bool reverse = false;
    bool bounce = false;
    int32_t modeIndex = 0;
    int32_t octaveShift = 0;
    int64_t octaves = 0; // extra octave copies, 0..maxOctaves
    bool chordMode = false;
    int32_t bassOctaves = 0;

    const std::vector<ArpMode> modes;
    const NotesState* input = nullptr;
    NotesStateArpeggiatorOut output;

    // Playback state.
    int32_t position = 0;
    uint64_t stepLength = 0;
    int32_t cycleCount = 0;
    bool stopped = false;
    int32_t repeatCounter = 0;
    int32_t transpose = 0;
    bool resetPending = false;

private:
    struct StepRange
    {
        uint32_t start = 0;
        uint32_t count = 0;
    };

    const ArpMode& currentMode() const noexcept;
    uint64_t computeStepLength() const noexcept;

    bool arrange (const ArpMode& mode);
    void walk (int32_t start, int32_t limit, std::initializer_list<int32_t> increments, bool stopAtLast, int32_t pedal);

    void triggerStep (std::size_t i, bool mute);
    void startStep();
    void soundStep (std::size_t i, bool mute);
    void addStepNotes (ArpStep step);
    int32_t stepIndex (int64_t index, int32_t n, bool notFirst) const noexcept;
    int32_t velocityFor (const NoteRecord& record, std::size_t k, std::size_t count, std::size_t i) const;
    void releaseNote (PlayingNote& note, std::size_t i);

    double tempo = 120.0;
    std::mt19937 shuffleEngine;

    FixedList<NoteRecord> arrival, ascending; // the held notes, in both orders
    FixedList<NoteRecord> records; // every note of the pattern; steps are ranges of it
    FixedList<StepRange> pattern, arranged;
    FixedList<NoteRecord> bassStep;
    FixedList<PlayingNote> currentStepNotes, activeNotes;
};
} // namespace VorkalDSP
