#pragma once

// The instrument's kernel: the parameter table, the arpeggiator stage, the voice engine, the
// output gain and the peak meter, rendered in one mono chain and copied to every output channel.
//
// Use (see DSPKernel for the threads):
//   1. Construct: every parameter holds its default at once, the arpeggiator is off.
//   2. Before audio: set sampleRate, nyquist, inverseNyquist, numOutputChannels and rampSamples,
//      then prepare(); again after a sample rate change.
//   3. Per block segment on the audio thread: write transport and outputChannels (pointers to the
//      host block's first sample), hand the segment's MIDI to handleMidiEvent(), then
//      process (numSamples, startSample, 0). Channels 0 .. numOutputChannels - 1 receive the
//      samples [startSample, startSample + numSamples).
//   From any thread: setParameter(), postMidiEvent(), requestReset(), randomiseParameters()
//   (message thread), the live values and modulation flags (getLiveValues, isModulated).

#include "engine/dsp/Gain.h"
#include "engine/dsp/PeakMeter.h"
#include "engine/kernel/InstrumentDSPKernel.h"
#include "engine/midi/ArpStage.h"
#include "engine/parameters/ParameterBufferList.h"
#include "engine/voice/NimboPolySynth.h"

#include <memory>
#include <vector>

class NimboDSPKernel : public InstrumentDSPKernel
{
public:
    NimboDSPKernel();
    ~NimboDSPKernel() override;

    void reset() override;
    float adjustRandomValue (const std::map<int32_t, float>& chosen, int32_t index, float value) override;
    void prepare() override;

    // All sound off: besides the held notes, the voice stops at once, without its release, and
    // the arpeggiator forgets the notes it started.
    void allNotesOff() override;

    void discreteParameterChanged (int32_t index, float value) override;

    void pitchBendChanged() override;
    void notePitchBendChanged() override;
    void slideChanged() override;
    void pressureChanged() override;
    void modWheelChanged() override;
    void notesChanged() override;
    void channelNotesOff (int channel) override;

    int32_t synthChannels = 1;
    ParameterBufferList parameterBuffers;
    std::unique_ptr<ArpStage> arpStage;
    std::unique_ptr<NimboPolySynth> synth;
    std::unique_ptr<PeakMeter> peakMeter;
    std::unique_ptr<Gain> gain;
    bool prepared = false;
    bool arpRestartPending = true;

protected:
    void renderSegment (uint64_t n, uint64_t startSample, int32_t pass) override;

private:
    std::vector<ModulationDestinationEntry> destinations; // sorted by parameter index
    uint64_t handedOverSequence = 0; // notes struck since the last hand-over have this sequence or above
    SampleBuffer mono;
};
