/*
 * Turns clock triggers into note events for the voice. buildPattern reads the held notes and fills
 * records with notes and pattern with steps, each naming a range of records, after ordering,
 * octave copies, arrangement, reverse, bounce and octave shift. process walks the trigger buffer
 * sample by sample: a positive trigger goes through triggerStep, startStep and soundStep to write
 * note-ons. Each started note then waits in activeNotes until its gate or the clock ends it
 * through releaseNote. Every list has a fixed capacity set in the constructor, and each fill stops
 * where an add reports the list full.
 */
#include "engine/midi/Arpeggiator.h"

#include "engine/dsp/RandomGenerator.h"
#include "engine/midi/StepMath.h"

#include <algorithm>
#include <chrono>
#include <exception>

namespace VorkalDSP
{
namespace
{
    // Room for every input note plus one copy per octave, up to maxOctaves copies.
    constexpr std::size_t patternNoteCapacity = Arpeggiator::maxInputNotes * (std::size_t) (Arpeggiator::maxOctaves + 1);

    // The longest arrangement is about six times its input (the walks that step back often), and a
    // bounce doubles it.
    constexpr std::size_t patternStepCapacity = 2 * (6 * patternNoteCapacity + 8);

    // Every sample of the longest call may carry a note-on and a note-off, plus a chord's worth.
    constexpr std::size_t outputCapacity = 2 * kMaxBlockSize + 4 * Arpeggiator::maxStepNotes;

    // An empty list gets Normal, so currentMode always has an element to return.
    std::vector<ArpMode> atLeastOneMode (std::vector<ArpMode> list)
    {
        if (list.empty())
            list.push_back (*ArpMode::find ("Normal"));
        return list;
    }

    // std::random_device may throw; the clock-based seed is then used instead.
    std::mt19937 seededFromSystem()
    {
        try
        {
            std::random_device device;
            std::seed_seq seeds { device(), device(), device(), device(), device(), device(), device(), device() };
            return std::mt19937 (seeds);
        }
        catch (const std::exception&)
        {
            return std::mt19937 ((uint32_t) std::chrono::high_resolution_clock::now().time_since_epoch().count());
        }
    }

    int32_t shiftNote (int32_t note, int64_t semitones) noexcept
    {
        // The sum is taken in 64 bits and saturated, so a large octave shift cannot overflow the
        // note number.
        return saturatingInt32 ((int64_t) note + semitones);
    }

    // Clears the target, then copies until an add fails; records beyond the target's capacity are
    // dropped.
    void copyList (const FixedList<NoteRecord>& from, FixedList<NoteRecord>& to) noexcept
    {
        to.clear();
        for (const auto& r : from)
            to.add (r);
    }
} // namespace

Arpeggiator::Arpeggiator (std::vector<ArpMode> modeList)
    : modes (atLeastOneMode (std::move (modeList))),
      output (outputCapacity),
      shuffleEngine (seededFromSystem()),
      arrival (maxInputNotes),
      ascending (maxInputNotes),
      records (patternNoteCapacity),
      pattern (patternStepCapacity),
      arranged (patternStepCapacity),
      bassStep (1),
      currentStepNotes (maxStepNotes),
      activeNotes (4 * maxStepNotes)
{
    output.eventMode = true;
}

void Arpeggiator::setInput (const NotesState* notes) noexcept
{
    // Only the pointer is kept. buildPattern and triggerStep read the notes through it later, so
    // the NotesState must outlive this setting.
    input = notes;
    if (notes != nullptr)
        output.copyBindingsFrom (*notes);
}

void Arpeggiator::restart() noexcept
{
    position = 0;
    cycleCount = 0;
    stopped = false;
    repeatCounter = restartRepeatCount;
}

void Arpeggiator::forgetSoundingNotes() noexcept
{
    // No note-offs are sent; the notes are simply dropped from both lists.
    activeNotes.clear();
    currentStepNotes.clear();
}

void Arpeggiator::endChannelNotes (int32_t channel) noexcept
{
    // Active notes on the channel get their note-off at offset 0 and are dropped. The current step
    // loses that channel's notes too, so a repeat of the step cannot start them again.
    const auto onChannel = [channel] (const PlayingNote& note) { return note.record.channel == channel; };
    for (auto& note : activeNotes)
        if (note.active && onChannel (note))
            releaseNote (note, 0);
    activeNotes.removeIf ([] (const PlayingNote& note) { return ! note.active; });
    currentStepNotes.removeIf (onChannel);
}

void Arpeggiator::setTempo (double bpm) noexcept
{
    if (isUsableTempo (bpm))
        tempo = bpm;
}

void Arpeggiator::seedShuffle (uint32_t seed)
{
    shuffleEngine.seed (seed);
}

ArpStep Arpeggiator::getStep (std::size_t index) const noexcept
{
    // The step is a view into records, valid until the next buildPattern changes them.
    const auto& range = pattern[index];
    return { records.begin() + range.start, range.count };
}

const ArpMode& Arpeggiator::currentMode() const noexcept
{
    // An out-of-range mode index picks the first or last mode instead.
    return modes[(std::size_t) std::clamp (modeIndex, 0, (int32_t) modes.size() - 1)];
}

//==============================================================================
void Arpeggiator::buildPattern()
{
    pattern.clear();
    // pattern is cleared first, so with no held notes triggerStep finds it empty and nothing new
    // sounds.
    if (input == nullptr || input->notes.empty())
        return; // the bass step keeps its notes; nothing sounds without held notes

    const ArpMode& mode = currentMode();

    arrival.clear();
    ascending.clear();
    // arrival keeps the input order. ascending is an insertion sort using upper_bound, so equal
    // pitches keep their input order. Held 64, 60, 67 give arrival 64, 60, 67 and ascending 60,
    // 64, 67. Input beyond maxInputNotes ends the loop.
    for (const auto& r : input->notes)
    {
        if (! arrival.add (r))
            break;
        auto* at = std::upper_bound (ascending.begin(), ascending.end(), r,
                                     [] (const NoteRecord& a, const NoteRecord& b) { return a.note < b.note; });
        ascending.insert ((std::size_t) (at - ascending.begin()), r);
    }

    bassStep.clear();
    if (bassOctaves != 0)
    {
        // The bass is the lowest held note moved down bassOctaves octaves: 60 with one octave
        // gives 48.
        auto bass = ascending[0];
        bass.note = shiftNote (bass.note, -12 * (int64_t) bassOctaves);
        bassStep.add (bass);
    }

    // working is a reference to arrival, so for every other algorithm arrival is overwritten by
    // the sorted order before it is copied into records.
    auto& working = arrival;
    if (mode.algorithm != ArpMode::arrival)
        copyList (ascending, working);
    if (mode.algorithm == ArpMode::randomOther || mode.algorithm == ArpMode::randomOnce)
        std::shuffle (working.begin(), working.end(), shuffleEngine);

    copyList (working, records);
    // Chord mode makes one step holding every record; otherwise each record is its own step.
    if (chordMode)
        pattern.add ({ 0, (uint32_t) records.size() });
    else
        for (uint32_t i = 0; i < records.size(); ++i)
            pattern.add ({ i, 1 });

    const std::size_t baseSteps = pattern.size();
    const int64_t octaveCopies = std::clamp<int64_t> (octaves, 0, maxOctaves);
    // Each octave appends a transposed copy of every base step, with fresh records whose offset,
    // sequence and sustain flag are cleared. Steps 60, 64, 67 with octaves 2 become 60, 64, 67,
    // 72, 76, 79, 84, 88, 91. A copy can come out short when records is full.
    for (int64_t k = 1; k <= octaveCopies; ++k)
    {
        for (std::size_t s = 0; s < baseSteps; ++s)
        {
            StepRange copy { (uint32_t) records.size(), 0 };
            for (uint32_t j = 0; j < pattern[s].count; ++j)
            {
                auto r = records[pattern[s].start + j];
                r.note = shiftNote (r.note, 12 * k);
                r.sampleOffset = 0;
                r.sequence = 0;
                r.releasedWhileSustained = false;
                if (records.add (r))
                    ++copy.count;
            }
            pattern.add (copy);
        }
    }

    // The arranged steps index the same records, so the swap only replaces the step order, without
    // copying steps.
    if (arrange (mode))
        pattern.swapWith (arranged);

    // The mode flag and the switch are combined with or, so both together still reverse only once.
    if (mode.has (ArpMode::Reverse) || reverse)
        std::reverse (pattern.begin(), pattern.end());

    const std::size_t n = pattern.size();
    if ((mode.has (ArpMode::Bounce) || bounce) && n >= 2)
    {
        // Without BounceKeepEnds the turning steps are not played twice.
        const bool keepEnds = mode.has (ArpMode::BounceKeepEnds);
        // For steps A B C D, the bounce adds C B (A B C D C B) without BounceKeepEnds, and D C B A
        // (A B C D D C B A) with it.
        const std::size_t first = keepEnds ? n : n - 1;
        const std::size_t last = keepEnds ? 0 : 1;
        for (std::size_t j = first; j-- > last;)
            pattern.add (pattern[j]);
    }

    if (octaveShift != 0)
    {
        // Shifting the records moves every step at once, because steps refer to records by index;
        // the bass step is shifted too.
        for (auto& r : records)
            r.note = shiftNote (r.note, 12 * (int64_t) octaveShift);
        for (auto& r : bassStep)
            r.note = shiftNote (r.note, 12 * (int64_t) octaveShift);
    }
}

// Fills `arranged` from `pattern` by the mode's algorithm; false when the order stays as it is.
bool Arpeggiator::arrange (const ArpMode& mode)
{
    // n is the step count after octave copies; v is the mode's extra notes per group.
    const int32_t n = (int32_t) pattern.size();
    const int32_t v = mode.noteCount;
    arranged.clear();
    auto add = [this] (int32_t i) { return arranged.add (pattern[(std::size_t) i]); };

    switch (mode.algorithm)
    {
        case ArpMode::converge:
            // Five steps play 0, 4, 1, 3, 2; the front < back check keeps the middle step from
            // playing twice.
            for (int32_t front = 0, back = n - 1; front <= back; ++front, --back)
                if (! add (front) || (front < back && ! add (back)))
                    break;
            return true;

        case ArpMode::walkUp:
            // Five steps play 0, 2, 1, 3, 2, 4, stopping on the last step.
            walk (0, n, { 2, -1 }, true, -1);
            return true;

        case ArpMode::climbUp:
            // Runs of three, each starting one step higher: five steps play 0 1 2, 1 2 3, 2 3 4,
            // ending as soon as the last step is played.
            for (int32_t s = 0, last = -1; last != n - 1; ++s)
                for (int32_t j = s; j < s + 3 && last != n - 1; ++j)
                {
                    if (! add (j))
                        return true;
                    last = j;
                }
            return true;

        case ArpMode::pinky:
            if (n < 2)
                return false;
            // Four steps play 0, 3, 1, 3, 2, 3, the top step after each other one.
            for (int32_t i = 0; i < n - 1; ++i)
                if (! add (i) || ! add (n - 1))
                    break;
            return true;

        case ArpMode::thumb:
            if (n < 2)
                return false;
            // Four steps play 0, 1, 0, 2, 0, 3.
            for (int32_t i = 1; i < n; ++i)
                if (! add (0) || ! add (i))
                    break;
            return true;

        case ArpMode::trance:
            if (n <= v)
                return false;
            // The first v steps repeat before each following step: Trance 3 (v 2) over four steps
            // plays 0, 1, 2, 0, 1, 3.
            for (int32_t walking = std::max (v, 0); walking < n; ++walking)
            {
                for (int32_t j = 0; j < v; ++j)
                    if (! add (j))
                        return true;
                if (! add (walking))
                    return true;
            }
            return true;

        case ArpMode::tranceUp:
        {
            if (n <= v || v < 1)
                return false;
            // The first step, then a window of v steps that moves up one each round. With v 2,
            // five steps play 0, 1, 2, 0, 2, 3, 0, 3, 4, ending once the window would pass the
            // top.
            int32_t next = v;
            for (int32_t k = 0;; k = (k + 1) % (v + 1))
            {
                if (! add (k == 0 ? 0 : next))
                    return true;
                next += k == 0 ? -1 : 1;
                if (next >= n)
                    return true;
            }
        }

        case ArpMode::cascade:
            // Each group is b, b + 1, b - 1, b - 2 with indexes capped at the top step. b rises by
            // one until a group reaches the top: five steps play 2, 3, 1, 0, 3, 4, 2, 1.
            for (int32_t b = 2;; ++b)
            {
                bool reachedLast = false;
                for (int32_t i : { b, b + 1, b - 1, b - 2 })
                {
                    if (! add (std::min (i, n - 1)))
                        return true;
                    reachedLast = reachedLast || std::min (i, n - 1) == n - 1;
                }
                if (reachedLast)
                    return true;
            }

        case ArpMode::leapfrog:
            // Up to four of 0, 1, 0, 1 are played, ending early once the loop count reaches the
            // top step index. The walk then continues from step 3, or from the top step when there
            // are fewer than four. Five steps play 0, 1, 0, 1, 3, 1, 4, 2.
            for (int32_t j = 0; j < 4; ++j)
                if (! add (j % 2) || j == n - 1)
                    break;
            walk (std::min (n, 4) - 1, n, { -2, 3 }, false, -1);
            return true;

        case ArpMode::continueUp:
            // Six steps play 0, 2, 4, 1, 3, 5.
            walk (0, n, { 2, 2, -3 }, true, -1);
            return true;

        case ArpMode::pedalWalk:
            if (n < 2)
                return false;
            // The top step is the pedal and is left out of the walk: four steps play 0, 3, 2, 3,
            // 1, 3.
            walk (0, n - 1, { 2, -1 }, false, n - 1);
            return true;

        case ArpMode::gratitude:
            if (n < 2)
                return false;
            walk (1, n, { 2, 1, -3, 1, -2, 2 }, false, -1);
            return true;

        case ArpMode::ternarium:
            walk (0, n, { 1, 3, -1, -1, 2, -3 }, false, -1);
            return true;

        default: // arrival, ascending and the random modes keep the order
            return false;
    }
}

// Appends pattern[i] (and the pedal step after each, when given) while i stays in 0..limit-1,
// stepping i by the increments in turn. Every increment list sums to a positive step, so the
// walk always ends.
void Arpeggiator::walk (int32_t start, int32_t limit, std::initializer_list<int32_t> increments, bool stopAtLast, int32_t pedal)
{
    std::size_t k = 0;
    // k runs on across the list, so the increments repeat cyclically; an add that fails because
    // arranged is full ends the walk.
    for (int32_t i = start; i >= 0 && i < limit; i += increments.begin()[k++ % increments.size()])
    {
        if (! arranged.add (pattern[(std::size_t) i]) || (pedal >= 0 && ! arranged.add (pattern[(std::size_t) pedal])))
            return;
        if (stopAtLast && i == limit - 1)
            return;
    }
}

//==============================================================================
uint64_t Arpeggiator::computeStepLength() const noexcept
{
    // Locked steps fall on the first sample on or past each grid line, so where a step spans a
    // fractional number of samples they lie its length rounded down or up apart: the longer
    // interval is the step a full gate must reach. (Free-running steps are whole samples.)
    const double samples = synced ? std::ceil (60.0 / tempo * sampleRate / division - 1.0e-6)
                                  : (double) (stepMs / 1000.0f) * sampleRate;
    // At 120 bpm, 48000 Hz and division 4, a locked step is 0.5 * 48000 / 4 = 6000 samples. The
    // small subtraction stops a whole value that rounding left slightly above from being rounded
    // up a sample. A free 125 ms step at 48000 Hz is also 6000, truncated. Negative results become
    // 0.
    return (uint64_t) std::max<int64_t> (0, saturatingTruncate (samples));
}

void Arpeggiator::process (float* triggers, std::size_t count)
{
    // Recomputed each call, so tempo and rate changes apply from the next block. With a
    // 6000-sample step and gate 0.5, a note lasts 3000 samples.
    stepLength = computeStepLength();
    // A note lasts its gate, at least a sample: a full gate ends where the next step starts, so
    // the steps join without a gap (the note-off then comes after that step's note-on).
    const double gateSamples = std::max (1.0, (double) stepLength * (gate > 0.0 ? gate : 0.0));

    for (std::size_t i = 0; i < count; ++i)
    {
        if (triggers[i] > 0.0f)
        {
            // A trigger of 0.5 marks a silent step. With muteSkipped, a step that fails the
            // probability draw still advances the pattern but sounds nothing; without it the step
            // is skipped and the position does not move. A failed trigger is set to 0 in the
            // buffer.
            const bool pass = passesProbability (probability);
            const bool silent = triggers[i] == 0.5f;
            if (muteSkipped)
                triggerStep (i, ! pass || silent);
            else if (pass)
                triggerStep (i, silent);
            if (! pass)
                triggers[i] = 0.0f;
        }

        // With gateFromClock, a clock value of -1 ends every sounding note at this sample;
        // otherwise each note counts its own samples against the gate.
        const bool clockEndsNotes = gateFromClock && triggers[i] == -1.0f;
        for (auto& note : activeNotes)
            if (note.active && (clockEndsNotes || (double) note.elapsed++ >= gateSamples))
                releaseNote (note, i);
    }

    // releaseNote only marks notes inactive, so they are removed after the loop rather than while
    // it iterates.
    activeNotes.removeIf ([] (const PlayingNote& note) { return ! note.active; });
}

void Arpeggiator::triggerStep (std::size_t i, bool mute)
{
    if (input == nullptr || input->notes.empty() || pattern.empty())
        return;

    // A pending reset starts the pattern from position 0 with the cycle count cleared.
    if (resetPending)
    {
        cycleCount = 0;
        stopped = false;
        position = 0;
        resetPending = false;
        startStep();
    }
    else if (repeatCounter >= repeat || currentStepNotes.empty())
    {
        // A new step is taken once the current one has played repeat times, or when there is none;
        // otherwise the same notes sound again. With repeat 2 each step plays twice; 0 or 1 plays
        // it once.
        startStep();
    }

    soundStep (i, mute);
}

void Arpeggiator::startStep()
{
    const ArpMode& mode = currentMode();
    const auto n = (int32_t) pattern.size();

    repeatCounter = 0;
    // The position wraps into 0 .. n - 1 even when negative: with four steps, 5 becomes 1 and -1
    // becomes 3. Each wrap counts a cycle. After maxCycles of them, steps still advance but
    // nothing sounds until restart() or a pending reset clears stopped.
    const int32_t wrapped = n == 0 ? 0 : (position % n + n) % n;
    if (maxCycles > 0 && wrapped != position && ++cycleCount >= maxCycles)
    {
        cycleCount = 0;
        stopped = true;
    }
    position = wrapped;
    currentStepNotes.clear();

    // Several pattern positions, noteSpacing apart and at most n of them, can share one step;
    // chord mode and single-step patterns use one.
    const int64_t positions = (notesPerStep > 1 && n > 1 && ! chordMode) ? std::min (n, notesPerStep) : 1;
    int64_t p = position;
    for (int64_t j = 0; j < positions && ! currentStepNotes.full(); ++j, p += noteSpacing)
    {
        // Random mode takes each index from RandomGenerator::next() modulo n instead of from the
        // position.
        const int32_t index = mode.algorithm == ArpMode::random ? (n >= 2 ? RandomGenerator::next() % n : 0)
                                                               : stepIndex (p + indexOffset, n, j > 0);
        addStepNotes (getStep ((std::size_t) index));
    }
    // The bass step, when set, joins every step.
    addStepNotes (getBassStep());

    // A randomOther pattern is reshuffled once the next position leaves the pattern. The step's
    // notes were already copied, so the rebuild does not change them.
    const int64_t next = (int64_t) position + stride;
    if (mode.algorithm == ArpMode::randomOther && (next >= n || next < 0))
        buildPattern(); // a fresh shuffle for the next cycle
    position = saturatingInt32 (next);
}

void Arpeggiator::addStepNotes (ArpStep step)
{
    for (const auto& r : step)
    {
        PlayingNote note;
        note.record = r;
        // soundingNote carries the transpose while the record keeps the pattern pitch; filling
        // stops once the step list is full.
        note.soundingNote = shiftNote (r.note, transpose);
        note.active = true;
        if (! currentStepNotes.add (note))
            return;
    }
}

void Arpeggiator::soundStep (std::size_t i, bool mute)
{
    // A step ends any instance of its pitches still sounding, at this very sample.
    for (const auto& c : currentStepNotes)
        for (auto& a : activeNotes)
            if (a.active && a.soundingNote == c.soundingNote)
                releaseNote (a, i);
    activeNotes.removeIf ([] (const PlayingNote& note) { return ! note.active; });

    // The step sounds only when the output has room for its note-ons and for the note-off of
    // every note then playing, so no started note can ever lose its note-off.
    const std::size_t count = currentStepNotes.size();
    const bool fits = output.notes.space() >= activeNotes.size() + 2 * count && activeNotes.space() >= count;
    const bool sounding = ! stopped && ! mute && fits;

    for (std::size_t k = 0; k < count; ++k)
    {
        const auto& c = currentStepNotes[k];
        const int32_t noteVelocity = velocityFor (c.record, k, count, i);

        // A muted or stopped step sends nothing at all: a note-off for a note that never started
        // would cut, and re-pitch, whatever the voice is playing.
        if (! sounding)
            continue;

        auto started = c;
        // The sequence returned by noteOn is stored, so the later note-off carries the same one.
        started.sequence = output.noteOn (c.soundingNote, noteVelocity, c.record.channel, (int32_t) i);
        activeNotes.add (started);
    }

    // The repeat count rises even for muted or stopped steps.
    ++repeatCounter;
}

int32_t Arpeggiator::stepIndex (int64_t index, int32_t n, bool notFirst) const noexcept
{
    if (n <= 0)
        return 0;

    // With wrapMode 1, the extra positions fold back instead of wrapping, using the absolute value
    // of a negative index. With four steps, index 5 gives 2 and index 2 stays 2.
    if (wrapMode == 1 && notFirst)
    {
        const int64_t a = index < 0 ? -index : index;
        const auto q = saturatingTruncate (std::floor ((float) a / (float) n));
        const auto r = (int32_t) (a % n);
        return q % 2 == 1 ? n - r - 1 : r;
    }

    // Otherwise the index wraps, negative ones included: with four steps, -1 gives 3.
    if (index < 0)
        return (int32_t) ((n - (-index % n)) % n);
    return (int32_t) (index % n);
}

int32_t Arpeggiator::velocityFor (const NoteRecord& record, std::size_t k, std::size_t count, std::size_t i) const
{
    int64_t base = record.velocity;
    // A fixed velocity of 100 gives 127, and 0 gives 1.
    if (fixedVelocity)
        base = saturatingInt32 (saturatingTruncate ((velocitySource != nullptr ? (double) velocitySource[i] : velocity) * 1.26 + 1.0));

    double s = 0.0;
    if (count > 1)
    {
        const auto last = (double) (count - 1);
        // s runs from +0.5 for the first note to -0.5 for the last. With three notes and spread
        // 100, the offsets are +63, 0 and -63.
        s = (last - (double) k - last * 0.5) / last;
    }
    s *= (double) spread * 0.01 * 126.0;

    const double h0 = humanizeSource != nullptr ? (double) humanizeSource[i] : humanize;
    // The humanize amount becomes a random offset within plus or minus round(amount * 1.27); 100
    // allows up to 127 either way.
    const auto d = (float) saturatingInt32 (saturatingRound (h0 * 1.27));
    const float h = d != 0.0f ? RandomGenerator::range (-d, d) : 0.0f;

    const int64_t result = base + saturatingInt32 (saturatingRound (h)) + saturatingInt32 (saturatingRound (s));
    // The sum is clamped to 1..127, so a note-on never gets velocity 0.
    return (int32_t) std::clamp<int64_t> (result, 1, 127);
}

void Arpeggiator::releaseNote (PlayingNote& note, std::size_t i)
{
    NoteRecord off;
    // The note-off uses the sounding, transposed pitch and the note-on's sequence, so it matches
    // the note actually started. Its offset is capped at NotesState::maxSampleOffset.
    off.note = note.soundingNote;
    off.velocity = 0;
    off.channel = note.record.channel;
    off.position = note.record.position;
    off.value = note.record.value;
    off.sampleOffset = (int32_t) std::min<std::size_t> (i, (std::size_t) NotesState::maxSampleOffset);
    off.sequence = note.sequence;
    output.addRelease (off);
    note.active = false;
}
} // namespace VorkalDSP
