#pragma once

// The instrument layer: renders straight into the host buffer through the kernel's output
// pointers and reports played notes and wheels to a display delegate (the on-screen keyboard):
// the keys that note-offs and the all-notes-off and all-sound-off controllers let go, and the
// wheels that reset-all-controllers returns to rest.
//
// The delegate pointer is set and cleared on the message thread while the audio thread may be
// calling it: the audio thread marks each use, and clearing waits until no use is in flight, so
// a closing editor never has its delegate called after it is gone. The audio thread never waits.

#include "processor/MidiProcessorDelegate.h"
#include "processor/PluginProcessor.h"

#include <atomic>

class MidiKernel;

class InstrumentProcessor : public PluginProcessor
{
public:
    InstrumentProcessor (const BusesProperties& buses, DSPKernel* kernel, PresetManager* presetManager);

    bool supportsMPE() const override { return true; }
    bool hasKeyboard() const override { return true; }

    void handleMidiEvent (const juce::uint8* bytes, int size, int samplePosition) override;
    void render (juce::AudioBuffer<float>& buffer, uint64_t numSamples, uint64_t startSample) override;
    void allNotesOff() override;

    virtual void controller113Changed (float) {}
    virtual void controller114Changed (float) {}

    // Message thread. Clearing (nullptr) returns once the audio thread has let go of the old one.
    void setProcessorDelegate (InstrumentProcessorDelegate* delegate);
    InstrumentProcessorDelegate* getProcessorDelegate() const noexcept { return processorDelegate.load(); }

private:
    template <typename Call>
    void callDelegate (Call&& call);

    MidiKernel* const midiKernel; // the kernel, when it keeps held notes; not owned
    float* channelPointers[2] = { nullptr, nullptr };
    std::atomic<InstrumentProcessorDelegate*> processorDelegate { nullptr };
    std::atomic<int> delegateUses { 0 };
};
