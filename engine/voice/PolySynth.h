#pragma once

// The voice engine: a set of voices of one type, the controllers they share (mod wheel, master
// pitch bend, the per-channel expression bank) and the assignment of held notes to voices.
//
// Voice assignment (takeNotes) has three ways: poly (each held key gets a voice, with stealing),
// mono cycling (a monophonic line that moves from voice to voice) and plain mono (everything to
// voice 0, with last-note priority). A note state holding one-shot events, such as an
// arpeggiator's output, is handed over whole and in order, so every step reaches the voice at its
// own sample offset however many fall in one render call.
//
// Contract: everything runs on the audio thread (or before audio starts); nothing allocates after
// construction. The controller smoothers take their targets as controller writes.

#include "engine/dsp/ProcessBlock.h"
#include "engine/dsp/VectorPrimitives.h"
#include "engine/midi/NotesState.h"
#include "engine/midi/NotesStateArpeggiatorOut.h"
#include "engine/midi/TransportState.h"
#include "engine/parameters/LinearSmoother.h"
#include "engine/parameters/ParameterBufferList.h"
#include "engine/voice/ExpressionSmootherBank.h"
#include "engine/voice/MonoSynth.h"

#include <algorithm>
#include <memory>
#include <vector>

template <typename Voice>
class PolySynth : public ProcessBlock
{
public:
    PolySynth (ParameterBufferList* buffers, std::size_t numVoices, std::size_t eventCapacity)
        : parameterBuffers (buffers), assigned (std::max<std::size_t> (1, numVoices), false)
    {
        for (std::size_t i = 0; i < std::max<std::size_t> (1, numVoices); ++i)
        {
            voices.push_back (std::make_unique<Voice> (eventCapacity));
            voices.back()->setVoice (i, buffers);
        }
        voiceCount = voices.size();

        // A controller's ramp starts on its own sample and comes out the same however the render
        // calls are cut.
        for (auto* s : { modWheelSmoother.get(), bendSmoother.get() })
        {
            s->rampsPerSample = true;
            s->reserveSchedule();
        }
    }

    void prepare (int newNumChannels, double newSampleRate) override
    {
        ProcessBlock::prepare (newNumChannels, newSampleRate);
        for (auto& v : voices)
        {
            v->prepare (newNumChannels, newSampleRate);
            v->expressions = expressions.get();
        }
        expressions->sampleRate = newSampleRate;
    }

    void reset() override { silenceVoices(); }

    // All sound off: every voice stops where it is, without its release, and forgets its note.
    void silenceVoices()
    {
        for (auto& v : voices)
            v->reset();
    }

    virtual void setTransport (const TransportState& transport, uint64_t startSample)
    {
        for (auto& v : voices)
            v->setTransport (transport, startSample);
    }

    // Plays the queued note events of every voice into its control buffers for n samples, from
    // sample callStart of the kernel's timeline.
    virtual void renderControl (uint64_t n)
    {
        renderVoiceEvents (n, nullptr);
    }

    void updateRetrigger()
    {
        for (auto& v : voices)
        {
            v->retrigger = retriggerOn && ! polyMode;
            v->applyRetrigger();
        }
    }

    // Leaving poly assignment releases every voice after the first.
    void clearPolyMode()
    {
        const bool wasPoly = polyMode;
        polyMode = false;
        if (wasPoly)
            for (std::size_t i = 1; i < voices.size(); ++i)
                voices[i]->release();
    }

    // Hands the state's notes to the voices, when they changed; consumes the state.
    void takeNotes (NotesState& state)
    {
        if (! state.changed)
            return;

        if (polyMode)
            assignPoly (state);
        else
            assignMono (state);

        chooseNewestVoice();
        state.clearChanged();
    }

    std::unique_ptr<LinearSmoother> modWheelSmoother = std::make_unique<LinearSmoother> (0.0f);
    std::unique_ptr<LinearSmoother> bendSmoother = std::make_unique<LinearSmoother> (0.0f);
    std::unique_ptr<ExpressionSmootherBank> expressions = std::make_unique<ExpressionSmootherBank>();
    int32_t currentVoice = 0;
    int32_t lastCycledNote = 0;
    uint64_t voiceCount = 1;
    bool retriggerOn = false;
    float bendRange = 2.0f;
    SampleBuffer pitchOffset;
    SampleBuffer voiceBuffer;
    const float* modWheelBuffer = nullptr;
    ParameterBufferList* parameterBuffers = nullptr;
    bool polyMode = true;
    std::vector<std::unique_ptr<Voice>> voices;
    Voice* newestVoice = nullptr;
    float masterLevel = 0.501f;
    const float* glideBuffer = nullptr;
    int32_t matchMode = 0;
    int32_t cycleMode = 0;
    uint64_t callStart = 0; // where the render call starts on the kernel's timeline

protected:
    // Each voice: glide time, whether it sounds, its note events and the shared pitch offset.
    void renderVoiceEvents (uint64_t n, const float* offset)
    {
        for (auto& v : voices)
        {
            v->glideTime = glideBuffer;
            v->callStart = callStart;
            v->active = v->isSounding();
            v->renderNoteEvents (n);
            if (offset != nullptr)
                vec::add (v->output.pitch, offset, v->output.pitch, (std::size_t) n);
        }
    }

private:
    static bool holdsEvents (const NotesState& state)
    {
        const auto* out = dynamic_cast<const NotesStateArpeggiatorOut*> (&state);
        return out != nullptr && out->eventMode;
    }

    // The records mono assignment passes on: all of an event list, in order; of held notes, every
    // record of the most recent note (last-note priority); with nothing held, a release record for
    // the note that was held last.
    template <typename Give>
    void forEachPickedRecord (const NotesState& state, Give&& give)
    {
        if (state.notes.empty())
        {
            NoteRecord release;
            release.note = state.lastNote;
            release.channel = state.lastChannel;
            give (release);
            return;
        }

        const bool everything = holdsEvents (state);
        const int32_t latest = state.notes.back().note;
        for (const auto& r : state.notes)
            if (everything || r.note == latest)
                give (r);
    }

    void clearAssigned() { std::fill (assigned.begin(), assigned.end(), false); }

    void releaseUnassigned (bool force)
    {
        for (std::size_t i = 0; i < voices.size(); ++i)
        {
            if (assigned[i])
                continue;
            voices[i]->release();
            if (force)
                voices[i]->forceRelease();
        }
    }

    void advanceVoice() { currentVoice = (int32_t) (((uint64_t) currentVoice + 1) % voiceCount); }

    void assignMono (NotesState& state)
    {
        if (cycleMode == 0)
        {
            auto& voice = *voices[0];
            forEachPickedRecord (state, [&voice] (const NoteRecord& r) { voice.addNote (r); });
            return;
        }

        // Cycling: every voice continues from the pitch of the voice now playing.
        clearAssigned();
        const float p = voices[(std::size_t) currentVoice]->lastPitch;
        for (std::size_t i = 0; i < voices.size(); ++i)
        {
            if ((int32_t) i == currentVoice)
                continue;
            voices[i]->lastPitch = p;
            voices[i]->pitchSmoother.target.store (p, std::memory_order_relaxed);
            voices[i]->pitchSmoother.snap();
        }

        forEachPickedRecord (state, [this] (const NoteRecord& r) {
            if (retriggerOn)
            {
                if (r.velocity != 0 && r.note != lastCycledNote)
                    advanceVoice();
                voices[(std::size_t) currentVoice]->addNote (r);
                assigned[(std::size_t) currentVoice] = true;
                releaseUnassigned (true);
                if (r.velocity == 0 && r.note == lastCycledNote)
                    advanceVoice();
                lastCycledNote = r.note;
            }
            else
            {
                voices[(std::size_t) currentVoice]->addNote (r);
                if (r.velocity == 0)
                {
                    advanceVoice();
                }
                else
                {
                    assigned[(std::size_t) currentVoice] = true;
                    releaseUnassigned (true);
                }
            }
        });
    }

    template <typename Match>
    Voice* firstVoice (Match&& match)
    {
        for (std::size_t i = 0; i < voices.size(); ++i)
            if (match (i, *voices[i]))
                return voices[i].get();
        return nullptr;
    }

    void assignPoly (NotesState& state)
    {
        clearAssigned();
        for (const int32_t key : state.heldKeys)
        {
            const NoteRecord* first = nullptr;
            for (const auto& r : state.notes)
                if (r.note == key && first == nullptr)
                    first = &r;
            if (first == nullptr)
                continue;

            Voice* chosen = firstVoice ([&] (std::size_t, Voice& v) {
                return (matchMode == 0 && v.currentNote.note == key) || (matchMode == 1 && v.lastSequence == first->sequence);
            });
            if (chosen == nullptr)
                chosen = firstVoice ([this] (std::size_t i, Voice& v) { return v.isAmpIdle() && ! assigned[i]; });
            if (chosen == nullptr)
            {
                for (std::size_t i = 0; i < voices.size(); ++i)
                    if (! assigned[i] && (chosen == nullptr || voices[i]->assignmentCounter < chosen->assignmentCounter))
                        chosen = voices[i].get();
            }
            if (chosen == nullptr)
                continue; // every voice is taken: the key goes without

            for (const auto& r : state.notes)
                if (r.note == key)
                    chosen->addNote (r);
            assigned[(std::size_t) chosen->voiceIndex] = true;
        }

        // Keep three voices free for the next keys.
        if (voiceCount >= 3)
        {
            std::size_t busy = 0;
            Voice* oldest = nullptr;
            for (auto& v : voices)
            {
                if (v->isAmpIdle())
                    continue;
                ++busy;
                if (oldest == nullptr || v->lastSequence < oldest->lastSequence)
                    oldest = v.get();
            }
            if (oldest != nullptr && busy >= voiceCount - 3)
            {
                oldest->release();
                oldest->forceRelease();
                state.noteOff (oldest->currentNote.note, true);
            }
        }

        releaseUnassigned (false);
    }

    void chooseNewestVoice()
    {
        Voice* best = nullptr;
        for (auto& v : voices)
            if (v->currentNote.velocity > 0 && v->currentNote.sequence > 0 && (best == nullptr || v->currentNote.sequence > best->currentNote.sequence))
                best = v.get();
        if (best == nullptr)
            return;

        if (parameterBuffers != nullptr)
            parameterBuffers->displayVoice = best->voiceIndex;
        for (auto& v : voices)
            v->newest = false;
        best->newest = true;
        newestVoice = best;
    }

    std::vector<bool> assigned;
};
