#include "engine/kernel/NimboDSPKernel.h"

#include "engine/dsp/RandomGenerator.h"
#include "engine/dsp/VectorPrimitives.h"
#include "engine/parameters/NimboParameterList.h"
#include "engine/parameters/ShapeCurve.h"

#include <algorithm>
#include <cmath>

namespace P = ParameterIndex;

namespace
{
float randomRange (float a, float b) { return RandomGenerator::range (a, b); }

bool switchedOn (float value) { return std::round (value) != 0.0f; }
} // namespace

NimboDSPKernel::NimboDSPKernel()
    : arpStage (std::make_unique<ArpStage>()),
      peakMeter (std::make_unique<PeakMeter>()),
      gain (std::make_unique<Gain>())
{
    relativeSlide = false;
    setParameterList (new NimboParameterList());

    // The voice's queue holds everything one render call can bring: a full arpeggiator output
    // plus the records of the held notes and a release.
    const auto eventCapacity = arpStage->arpeggiator->output.notes.capacity() + notes.notes.capacity() + 1;
    synth = std::make_unique<NimboPolySynth> (&parameterBuffers, parameterList.get(), eventCapacity);
    synth->clearPolyMode();
    synth->updateRetrigger();

    // Every entry exists before audio starts, so nothing grows on the audio thread.
    parameterBuffers.voiceCount = 1;
    parameterBuffers.ensure (parameterList->byIndex.size() - 1);
    destinations = modulationDestinations();
    std::sort (destinations.begin(), destinations.end(), [] (const auto& a, const auto& b) { return a.parameterIndex < b.parameterIndex; });
    for (const auto& d : destinations)
        parameterBuffers.addVoiceCopies (d.parameterIndex, 1);
    prepareLiveValues (destinations.size());

    arpStage->mapParameter (P::ArpeggiatorSyncMode, ArpStage::syncModeSetting);
    arpStage->mapParameter (P::ArpeggiatorGate, ArpStage::gateSetting);
    arpStage->mapParameter (P::ArpeggiatorPlayMode, ArpStage::playModeSetting);
    arpStage->mapParameter (P::ArpeggiatorOctaveRange, ArpStage::octaveRangeSetting);
    arpStage->mapParameter (P::ArpeggiatorRepeat, ArpStage::repeatSetting);

    applyDefaults();
}

NimboDSPKernel::~NimboDSPKernel()
{
    arpStage.reset();
    synth.reset();
    gain.reset();
    peakMeter.reset();
}

void NimboDSPKernel::reset()
{
    synth->reset();
}

void NimboDSPKernel::prepare()
{
    MidiKernel::prepare();
    if (parameterList != nullptr)
        parameterList->rampSamples = rampSamples;
    arpStage->prepare (sampleRate);
    synth->prepare (synthChannels, sampleRate);
    gain->prepare (1, sampleRate);
    peakMeter->prepare (2, sampleRate);
    prepared = true;
}

void NimboDSPKernel::allNotesOff()
{
    if (! isEnabled())
        return;

    MidiKernel::allNotesOff();
    if (! prepared)
        return;

    // Forgotten, the arpeggiator's notes send no late note-off that could end the next note,
    // and the next chord starts the pattern from the top, as after any silence.
    synth->silenceVoices();
    arpStage->arpeggiator->forgetSoundingNotes();
    arpRestartPending = true;
}

void NimboDSPKernel::discreteParameterChanged (int32_t index, float value)
{
    switch (index)
    {
        case P::PitchBendRange:
            synth->bendRange = std::round (value);
            break;

        case P::Retrigger:
            synth->retriggerOn = switchedOn (value);
            synth->updateRetrigger();
            break;

        case P::ArpeggiatorState:
            arpStage->setEnabled (switchedOn (value));
            // The next block hands the held notes over again: with the arpeggiator off the voice
            // follows the keys still held, with it on the pattern is rebuilt from them.
            notes.changed = true;
            notesDirty = true;
            break;

        default:
            synth->setDiscreteParameter (index, value);
            arpStage->setParameter ((uint64_t) index, value);
            break;
    }
}

float NimboDSPKernel::adjustRandomValue (const std::map<int32_t, float>&, int32_t index, float value)
{
    switch (index)
    {
        case P::Volume: return -6.0f;
        case P::MasterDetune:
        case P::FilterType:
        case P::DoubleFilter: return 0.0f;
        case P::Glide: return randomRange (0.0f, 200.0f);
        case P::VibratoAmount:
        case P::FilterKeyboard: return randomRange (0.0f, 30.0f);
        case P::UnisonDetune: return randomRange (0.0f, 50.0f);
        case P::ArpeggiatorState:
        {
            const float u = RandomGenerator::unit();
            return std::round (u * u); // on about 29 % of the time
        }
        case P::ArpeggiatorGate: return randomRange (50.0f, 100.0f);
        case P::ArpeggiatorOctaveRange:
        case P::ArpeggiatorRepeat:
        {
            const float u = RandomGenerator::unit();
            return std::round (u * u * u * 4.0f);
        }
        case P::Osc1NoiseGain: return randomRange (-90.0f, -20.0f);
        case P::Osc1Fine:
        case P::Osc2Fine: return shapeCurve (value / 50.0f, 0.75f) * 50.0f; // pulls the detune towards 0
        case P::AmpAttack: return randomRange (2.0f, 500.0f);
        case P::FilterCutoff: return std::clamp (value, 1500.0f, 20000.0f);
        case P::FilterResonance: return randomRange (-10.0f, 3.0f);
        default: return value;
    }
}

//==============================================================================
void NimboDSPKernel::pitchBendChanged()
{
    synth->bendSmoother->scheduleTarget (masterBend, controllerTime);
}

void NimboDSPKernel::notePitchBendChanged()
{
    synth->expressions->setPitchBends (noteBends, 0.0f, controllerTime);
}

void NimboDSPKernel::slideChanged()
{
    synth->expressions->setSlides (slides, 0.0f, controllerTime);
}

void NimboDSPKernel::pressureChanged()
{
    synth->expressions->setPressures (pressures, 0.0f, controllerTime);
}

void NimboDSPKernel::modWheelChanged()
{
    synth->modWheelSmoother->scheduleTarget (shapeCurve (modWheel, 0.0f), controllerTime);
}

void NimboDSPKernel::notesChanged()
{
    if (! prepared)
        return;

    // A chord of which no note was held at the last hand-over starts the pattern from the top, as
    // one struck after a silence does: a quantised chord change lets the old chord go and strikes
    // the new one on the same sample, in whichever order the host sends the two.
    const bool freshChord = ! notes.notes.empty()
                            && std::all_of (notes.notes.begin(), notes.notes.end(),
                                            [this] (const NoteRecord& r) { return r.sequence >= handedOverSequence; });
    handedOverSequence = NotesState::peekNextSequence();

    if (arpStage->isEnabled())
    {
        arpStage->notesChanged (notes, arpRestartPending || freshChord);
        arpRestartPending = false;
        synth->takeNotes (arpStage->arpeggiator->output);
    }
    else
    {
        synth->takeNotes (notes);
    }

    if (notes.notes.empty())
        arpRestartPending = true;
}

void NimboDSPKernel::channelNotesOff (int channel)
{
    // All notes off means silence now: the arpeggiator's step ends at once instead of at its gate.
    if (prepared && arpStage->isEnabled())
        arpStage->arpeggiator->endChannelNotes (channel);
}

//==============================================================================
void NimboDSPKernel::renderSegment (uint64_t n, uint64_t startSample, int32_t pass)
{
    // Reset request, controller targets and the note hand-over.
    MidiKernel::renderSegment (n, startSample, pass);

    const auto size = (std::size_t) n;
    synth->callStart = callStart;
    synth->setTransport (transport, startSample);
    arpStage->setTransport (transport);

    parameterBuffers.blockLength = n;
    for (const auto& p : smoothedParameters)
    {
        bool refilled = false;
        if (! p.smoother->holdsFilled (n))
            p.smoother->render (n, refilled);
        parameterBuffers.blockRendered (p.index, p.smoother->getBuffer(), refilled);
    }

    arpStage->process (size, (std::size_t) startSample, parameterBuffers.readBuffer (0, P::ArpeggiatorSyncRate),
                       parameterBuffers.readBuffer (0, P::ArpeggiatorFreeRate));
    if (arpStage->isEnabled())
        synth->takeNotes (arpStage->arpeggiator->output);

    synth->renderControl (n);
    setLiveValue (P::LfoMeter, synth->lfoMeterValue);

    vec::zero (mono, size);
    for (auto& voice : synth->voices)
    {
        if (! voice->active)
            continue;
        voice->render (synth->voiceBuffer, n, 0);
        vec::add (mono, synth->voiceBuffer, mono, size);
    }
    vec::multiplyConstant (mono, synth->masterLevel, mono, size);

    GainParameters volume;
    volume.gain.setConstant (0.0f);
    volume.gain.setBuffer (parameterBuffers.readBuffer (0, P::Volume));
    gain->process (mono, (unsigned) n, volume);

    peakMeter->process (mono, (unsigned) n, 0, {});
    setLiveValue (P::Peak, peakMeter->getLevel (0));

    // The engine is mono: every output channel carries the same signal.
    if (outputChannels != nullptr)
        for (int32_t c = 0; c < numOutputChannels; ++c)
            if (outputChannels[c] != nullptr)
                vec::copy (mono, outputChannels[c] + startSample, size);

    publishLiveValues (parameterBuffers, destinations);
}
