#pragma once

// The kernel's MIDI layer: decodes notes, controllers, channel pressure and pitch bend into the
// held-note state and per-channel expression values (16 channels, as MPE controllers send them),
// and reports every change through a hook that the product kernel overrides.
//
// Of the channel mode messages it takes the three a host's panic and stop send: controller 120
// (all sound off) is allNotesOff(); 123 (all notes off) releases the notes held on its channel as
// their note-offs would, so the pedal keeps what it holds; 121 (reset all controllers) returns the
// channel's bend, pressure, slide and controller 75, and the mod wheel and sustain pedal (which
// every channel shares here), to rest.
//
// Notes, the pedal and the channel mode messages act when they are handed over: the processor cuts
// its blocks at their samples (changesSoundingNotes). The continuous controllers (mod wheel,
// slide, pressure, bend) wait for their own sample, on a 32-sample grid (ControllerSchedule), and
// reach their smoothers with it: a hook reports the sample on the kernel's timeline at which its
// change takes effect (controllerTime), and each render call where on it it starts (callStart).
//
// Messages arrive on the audio thread (host MIDI, handleMidiEvent) or from any other thread
// through postMidiEvent(), which queues them for the start of the next render call; so every
// field here is written by the audio thread only.

#include "engine/kernel/ControllerSchedule.h"
#include "engine/kernel/DSPKernel.h"
#include "engine/midi/NotesState.h"

class MidiKernel : public DSPKernel
{
public:
    MidiKernel();

    void prepare() override;

    // Nothing held, pedal up, then reset().
    void allNotesOff() override;
    void handleMidiEvent (const uint8_t* bytes, int length, int64_t time, int64_t samplePosition) override;

    // Whether the message changes which notes sound (a note, the sustain pedal, all sound off,
    // reset all controllers, all notes off): a host block is cut at its sample, so that it acts
    // there. Any other message may come with the segment that holds it.
    static bool changesSoundingNotes (const uint8_t* bytes, int length) noexcept;

    // Hooks, called after the change they name.
    virtual void noteOnReceived (int64_t time) {}
    virtual void noteOffReceived (int64_t time) {}
    virtual void releaseVelocityChanged() {}
    virtual void pitchBendChanged() {}
    virtual void notePitchBendChanged() {}
    virtual void slideChanged() {}
    virtual void pressureChanged() {}
    virtual void cc75Changed() {}
    virtual void modWheelChanged() {}
    virtual void cc113Changed() {}
    virtual void cc114Changed() {}
    virtual void notesChanged() {}
    // All notes off (controller 123) let the notes held on the channel go (the pedal was up).
    virtual void channelNotesOff (int channel) {}
    virtual bool isEnabled() { return true; }

    static float unipolar (int d) noexcept { return (float) ((double) d / 127.0); }
    static float bipolar (int d) noexcept { return d < 64 ? (float) (d - 64) / 64.0f : (float) (d - 64) / 63.0f; }

    NotesState notes;
    float masterBend = 0.0f;
    float modWheel = 0.0f;
    float cc113Value = 0.0f;
    float cc114Value = 0.0f;
    bool notesDirty = false;
    float releaseVelocities[16] = {};
    float noteBends[16] = {};
    float pressures[16] = {};
    float slides[16] = {};
    float cc75Values[16] = {};
    float positionCurveAmount = 0.0f;
    float velocityCurve = 0.0f;
    float valueCurveAmount = 0.0f;
    bool relativeSlide = false;
    float slidesAtNoteOn[16] = {};
    float rawSlides[16] = {};

protected:
    void renderSegment (uint64_t n, uint64_t startSample, int32_t pass) override;

    // The owner's reset of the note state (prepare, all notes off).
    void clearNotes();

    // On the kernel's timeline (the samples rendered since prepare): where the change a hook
    // reports takes effect, and where the render call being made starts.
    uint64_t controllerTime = 0;
    uint64_t callStart = 0;

private:
    void apply (const uint8_t* bytes, int length, int64_t time);
    void applyScheduledControllers();
    void noteOn (int channel, int note, int velocity, int64_t time);
    void controller (int channel, int number, int value, int64_t time);
    void resetControllers (int channel);
    bool channelHasHeldNote (int channel) const;

    ControllerSchedule schedule;
    uint64_t timeline = 0; // the next sample to render
};
