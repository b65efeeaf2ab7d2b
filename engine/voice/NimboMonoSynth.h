#pragma once

// The instrument's voice: oscillator 1 (triangle, saw, pulse and noise at their own levels),
// oscillator 2 (a morph through cosine, triangle, saw and pulse), an FM oscillator that phase-
// modulates either or both, up to seven detuned unison copies of each oscillator, vibrato, an
// amplitude envelope, the assignable modulation envelope and LFO with their modulation routings,
// pre-filter drive and the single or double filter with its own envelope.
//
// Per render call the container calls, on the audio thread: isSounding(), renderNoteEvents(),
// applyModulation(), renderSources(), then render() while the voice sounds. The voice's audio runs
// only over the stretches of the call in which it is awake: it falls asleep at the sample its
// amplitude envelope comes to rest after the note (which resets its oscillators and envelopes,
// so the next note starts from phase 0) and wakes at the sample of its next note, so what it plays
// does not depend on where the host's blocks begin and end. Parameters come as block buffers
// from the ParameterBufferList; the modulation routing writes into the voice's own copies.
// A waveform whose gain stays at its minimum (-90 dB) over a stretch, the FM oscillator while
// its amount is 0 and the vibrato while no voice takes it are not computed; their phases (and
// the noise) move on, so they come in exactly where they would have been.

#include "engine/dsp/ADSR.h"
#include "engine/dsp/Gain.h"
#include "engine/dsp/Lfo.h"
#include "engine/dsp/MultitimbralOscillator.h"
#include "engine/dsp/OscillatorBank.h"
#include "engine/voice/FilterStage.h"
#include "engine/voice/ModulationSlot.h"
#include "engine/voice/MonoSynth.h"
#include "engine/voice/VelocitySensitivity.h"

#include <array>
#include <memory>
#include <vector>

class ParameterList;

class NimboMonoSynth : public MonoSynth
{
public:
    static constexpr int32_t maxUnisonVoices = 7;

    explicit NimboMonoSynth (std::size_t eventCapacity = defaultEventCapacity);

    void prepare (int numChannels, double sampleRate) override;

    // Stops the voice at once: sources, envelopes and the filter's memory start afresh, the
    // queued note events and the held gate are dropped. The glide keeps its pitch.
    void reset() override;

    bool isAmpIdle() override;
    void render (float* out, uint64_t n, uint64_t channelIndex) override;
    void setTransport (const TransportState& transport, uint64_t startSample) override;
    void applyRetrigger() override;
    bool isSounding() override;
    void forceRelease() override;

    // Resolves the destination tables against the parameter list and this voice's buffers; once.
    void bindModulationDestinations();

    // The modulation slots, the modulation envelope and the LFO, every block (also while silent).
    void applyModulation (uint64_t n);

    // Vibrato, envelopes, oscillator frequencies and FM for the samples the voice is awake.
    void renderSources (uint64_t n);

    // A discrete parameter change (unison, routing, velocity, filter and LFO settings).
    void setDiscreteParameter (int32_t index, float value);

    // Whether this block's pitch takes the vibrato: the voice sounds and its vibrato amount
    // (after modulation) is not 0 everywhere. Asked between applyModulation() and renderSources().
    bool takesVibrato (uint64_t n) const;

    // The level of each unison copy: -3 dB for one copy and 1.5 dB less for each further one.
    static float unisonCompensation (int32_t unisonVoices);

    // Unison copy i's detune as a fraction of "UnisonDetune": 0, +s, -s, +s/2, -s/2, +s/3, -s/3.
    static float unisonDetuneFactor (int32_t unisonVoice, float spread);

    const float* oscillator1Frequency (int32_t unisonVoice) const { return osc1Frequencies[(std::size_t) unisonVoice]; }
    const float* oscillator2Frequency (int32_t unisonVoice) const { return osc2Frequencies[(std::size_t) unisonVoice]; }
    const float* oscillatorMix() const { return mixBuffer; }
    const float* amplitudeEnvelope() const { return ampEnvelopeBuffer; }

    ParameterList* parameterList = nullptr;
    const float* vibratoBuffer = nullptr;
    const float* modWheelBuffer = nullptr;
    FilterStage filterStage;
    Lfo lfo;
    VelocitySensitivity ampVelocity;
    VelocitySensitivity envelopeVelocity;
    ModulationSlot envelopeSlots[2];
    ModulationSlot lfoSlots[2];
    ModulationSlot controllerSlots[6];
    SampleBuffer lfoBuffer;
    int32_t unisonTarget = 0;   // 0 both oscillators, 1 oscillator 1 only, 2 oscillator 2 only
    int32_t fmDestination = 0;  // the same choices
    int32_t unisonVoiceCount = 1;
    float unisonSpread = 0.5f;
    VorkalDSP::OscillatorBank osc1;
    VorkalDSP::MultitimbralOscillator osc2;
    VorkalDSP::MultitimbralOscillator fmOscillator;
    VorkalDSP::ADSR ampEnvelope;
    VorkalDSP::ADSR modEnvelope;
    Gain driveGain;
    SampleBuffer modEnvelopeBuffer;
    bool sounding = false;
    bool modulationBound = false;
    std::vector<std::unique_ptr<ModulationDestinationTable>> destinationTables;

private:
    struct Span
    {
        uint64_t start, end;
        bool fmSilent = false; // the FM amount is 0 throughout: no phase modulation
        uint8_t steadyOsc1 = 0, steadyOsc2 = 0, steadyFm = 0; // bit i: unison copy i's frequency is constant
    };

    const float* parameter (int32_t index) const;
    float* writableParameter (int32_t index) const;

    void resetSources();
    void findAwakeSpans (uint64_t n);
    void renderSpanSources (Span& span);
    void renderSpan (float* out, const Span& span, uint64_t channelIndex);
    const float* filterEnvelopeAmount() const;
    int32_t renderedCopies (int32_t oscillator) const;

    bool isHeard (const float* gainDecibels, std::size_t count) const;

    std::array<const float*, 4> osc1Gains {};
    std::array<SampleBuffer, 4> osc1Factors;
    SampleBuffer osc2Factors;
    float gainFloor = -90.0f; // the oscillator gains' minimum: the oscillator is off
    SampleBuffer osc1Buffer, osc2Buffer, mixBuffer;
    std::array<SampleBuffer, maxUnisonVoices> osc1Frequencies, osc2Frequencies, fmFrequencies, fmBuffers;
    // Each oscillator's copies' phases, made side by side with the others'
    std::array<SampleBuffer, maxUnisonVoices> osc1Phases, osc2Phases, fmPhases;
    SampleBuffer ampLevelBuffer, ampEnvelopeBuffer, zeroBuffer, scratchBuffer;
    std::vector<const float*> phaseModulation; // one entry per phase channel, offset per span
    FixedList<Span> spans { kMaxBlockSize };
    VorkalDSP::ADSR::Memory modEnvelopeAtBlockStart {};
    std::size_t blockLength = 0;
    bool startsSilent = true;      // the amplitude envelope was at rest when the call began
    bool soundedSinceReset = false; // the sources have run since they were last reset
    int32_t cutoffEntry = 0;        // the "FilterCutoff" entry of the envelope table
};
