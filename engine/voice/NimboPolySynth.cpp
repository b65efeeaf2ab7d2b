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

const float* NimboPolySynth::parameter (int32_t index)
{
    const float* b = parameterBuffers != nullptr ? parameterBuffers->getBuffer (0, (uint64_t) index) : nullptr;
    return b != nullptr ? b : zeroBuffer.get();
}

void NimboPolySynth::renderControl (uint64_t n)
{
    const auto size = (std::size_t) n;
    bool usesBuffer = false;

    modWheelSmoother->adoptPendingTarget ((uint64_t) (sampleRate * 0.02));
    modWheelBuffer = modWheelSmoother->render (n, usesBuffer);

    bendSmoother->adoptPendingTarget ((uint64_t) (sampleRate * 0.045));
    vec::multiplyConstant (bendSmoother->render (n, usesBuffer), bendRange, pitchOffset, size);

    VorkalDSP::OscillatorParameters vibrato;
    vibrato.frequency.setBuffer (parameter (ParameterIndex::VibratoSpeed));
    vibratoOscillator.process (vibratoBuffer, (unsigned) n, 0, vibrato);

    vec::add (pitchOffset, parameter (ParameterIndex::MasterDetune), pitchOffset, size);
    glideBuffer = parameter (ParameterIndex::Glide);

    renderVoiceEvents (n, pitchOffset);

    for (auto& v : voices)
    {
        v->vibratoBuffer = vibratoBuffer;
        v->modWheelBuffer = modWheelBuffer;
        v->applyModulation (n);
        v->renderSources (n);
        lfoMeterValue = v->lfoBuffer[0];
    }
}

void NimboPolySynth::setDiscreteParameter (int32_t index, float value)
{
    for (auto& v : voices)
        v->setDiscreteParameter (index, value);
}
