/*
 * Drives the voices once per block: the constructor hands each voice the parameter list, and
 * renderControl() builds the shared control signals, queues the voices' note events, runs each
 * voice's modulation, then computes or just advances the vibrato, and finally renders each voice's
 * sources. The vibrato must be settled before renderSources(), because each voice reads it there.
 */
#include "engine/voice/NimboPolySynth.h"

#include "engine/dsp/VectorFunctions.h"
#include "engine/dsp/VectorPrimitives.h"
#include "engine/parameters/NimboParameterList.h"

NimboPolySynth::NimboPolySynth (ParameterBufferList* buffers, ParameterList* parameterList, std::size_t eventCapacity)
    : PolySynth (buffers, 1, eventCapacity)
{
    for (auto& v : voices)
        v->parameterList = parameterList;
}

void NimboPolySynth::prepare (int numChannels, double sampleRate)
{
    PolySynth::prepare (numChannels, sampleRate);
    vibratoOscillator.prepare (1, sampleRate);
}

void NimboPolySynth::reset()
{
    vibratoOscillator.reset();
}

// Falls back to zeroBuffer when there is no buffer list or no buffer for the index, so callers
// always get a readable block.
const float* NimboPolySynth::parameter (int32_t index)
{
    const float* b = parameterBuffers != nullptr ? parameterBuffers->readBuffer (0, (uint64_t) index) : nullptr;
    return b != nullptr ? b : zeroBuffer.get();
}

void NimboPolySynth::renderControl (uint64_t n)
{
    const auto size = (std::size_t) n;
    // Smoothing lengths are in samples: 20 ms here and 45 ms for the bend, so 960 and 2160 samples
    // at 48000 Hz.
    modWheelBuffer = modWheelSmoother->renderFrom (callStart, n, (uint64_t) (sampleRate * 0.02));
    vec::multiplyConstant (bendSmoother->renderFrom (callStart, n, (uint64_t) (sampleRate * 0.045)), bendRange, pitchOffset, size);

    vec::add (pitchOffset, parameter (ParameterIndex::MasterDetune), pitchOffset, size);
    glideBuffer = parameter (ParameterIndex::Glide);

    renderVoiceEvents (n, pitchOffset);

    bool vibratoHeard = false;
    for (auto& v : voices)
    {
        v->modWheelBuffer = modWheelBuffer;
        v->applyModulation (n);
        // Asked only after this voice's applyModulation(), since it reads the modulated vibrato
        // amount.
        vibratoHeard = vibratoHeard || v->takesVibrato (n);
    }

    // The vibrato is computed only for a block in which some voice takes it; otherwise its
    // phase moves on, so it carries on in step when it comes in.
    VorkalDSP::OscillatorParameters vibrato;
    vibrato.frequency.setBuffer (parameter (ParameterIndex::VibratoSpeed));
    if (vibratoHeard)
        vibratoOscillator.process (vibratoBuffer, (unsigned) n, 0, vibrato);
    else
        vibratoOscillator.advance ((unsigned) n, 0, vibrato);

    for (auto& v : voices)
    {
        v->vibratoBuffer = vibratoHeard ? vibratoBuffer.get() : nullptr;
        v->renderSources (n);
        // The meter keeps the last voice's first LFO sample.
        lfoMeterValue = v->lfoBuffer[0];
    }
}

void NimboPolySynth::setDiscreteParameter (int32_t index, float value)
{
    for (auto& v : voices)
        v->setDiscreteParameter (index, value);
}
