#pragma once

// The processor's display listener for played MIDI (the editor's on-screen keyboard and wheels).
// Calls arrive on the audio thread and must only record values for the listener's own timer.

class MidiProcessorDelegate
{
public:
    virtual ~MidiProcessorDelegate() = default;

    virtual void handleNoteOn (int note, bool alternate) = 0;
    virtual void handleNoteOff (int note, bool alternate) = 0;
    virtual void handlePitchWheel (float value) = 0; // 0..1
    virtual void handleModWheel (float value) = 0;   // 0..1
};

class InstrumentProcessorDelegate : public MidiProcessorDelegate
{
};
