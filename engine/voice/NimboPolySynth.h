#pragma once

// The instrument's voice engine: one NimboMonoSynth, the shared vibrato oscillator, the mod wheel
// and master bend smoothers, and the per-block order in which the voice renders its control,
// modulation and sources. The kernel then has the voice render its audio into voiceBuffer.
//
// Contract (audio thread): setTransport(), renderControl (n), then render() of every voice whose
// `active` flag is set. setDiscreteParameter() applies a discrete parameter to every voice.

#include "engine/dsp/Oscillator.h"
#include "engine/voice/NimboMonoSynth.h"
#include "engine/voice/PolySynth.h"

class ParameterList;

class NimboPolySynth : public PolySynth<NimboMonoSynth>
{
public:
    NimboPolySynth (ParameterBufferList* buffers, ParameterList* parameterList,
                    std::size_t eventCapacity = MonoSynth::defaultEventCapacity);

    void prepare (int numChannels, double sampleRate) override;

    // Restarts only the vibrato: a sounding note carries on with the new settings.
    void reset() override;

    void renderControl (uint64_t n) override;

    void setDiscreteParameter (int32_t index, float value);

    float lfoMeterValue = 0.0f;
    VorkalDSP::Oscillator vibratoOscillator { VorkalDSP::Oscillator::cosine, VorkalDSP::Oscillator::noShaper, false };
    SampleBuffer vibratoBuffer;

private:
    const float* parameter (int32_t index);

    SampleBuffer zeroBuffer;
};
