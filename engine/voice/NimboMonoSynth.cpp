#include "engine/voice/NimboMonoSynth.h"

#include "engine/dsp/CpuFeatures.h"
#include "engine/dsp/VectorFunctions.h"
#include "engine/dsp/VectorPrimitives.h"
#include "engine/parameters/NimboParameterList.h"
#include "engine/parameters/ParameterBufferList.h"

#include <algorithm>
#include <cmath>
#include <cstring>
#include <iterator>

using namespace VorkalDSP;
namespace P = ParameterIndex;

namespace
{
const std::vector<OscillatorSetup> morphingWaveforms { { Oscillator::cosine, Oscillator::noShaper },
                                                       { Oscillator::triangle, Oscillator::noShaper },
                                                       { Oscillator::saw, Oscillator::noShaper },
                                                       { Oscillator::square, Oscillator::phaseCurver } };

// Oscillator 1's waveforms, in the order of its gain buffers.
const std::vector<OscillatorSetup> mixedWaveforms { { Oscillator::triangle, Oscillator::noShaper },
                                                    { Oscillator::saw, Oscillator::noShaper },
                                                    { Oscillator::square, Oscillator::phaseCurver },
                                                    { Oscillator::noise, Oscillator::noShaper } };

// Discrete values arrive as the caller passed them; anything used as a count or an index is
// rounded (halves away from zero) and kept inside its range.
int32_t roundedSetting (float value, int32_t lowest, int32_t highest)
{
    if (! (value >= (float) lowest)) // also NaN
        return lowest;
    if (value >= (float) highest)
        return highest;
    return std::clamp ((int32_t) std::round (value), lowest, highest);
}

// A frequency that holds still for the stretch goes to the oscillator as a constant, which then
// skips its own checks for it.
void setFrequency (OscillatorParameters& p, const float* hertz, bool steady)
{
    if (steady)
        p.frequency.setConstant (hertz[0]);
    else
        p.frequency.setBuffer (hertz);
}

// Lists a group's unison copies whose frequency varies (bit i of `steady` clear) to have their
// running phases made side by side with the other oscillators' ahead of the copies' own calls,
// which then take them: into `phases`, or with none, only moved on.
template <typename Parameters>
void listMovingCopies (OscillatorGroup<Parameters>& group, const std::array<SampleBuffer, NimboMonoSynth::maxUnisonVoices>& hertz,
                       uint8_t steady, int32_t copies, uint64_t firstChannel, std::size_t channels, uint64_t a,
                       std::array<SampleBuffer, NimboMonoSynth::maxUnisonVoices>* phases, Phasor::ChannelAhead* list, unsigned& m)
{
    for (int32_t i = 0; i < copies; ++i)
    {
        if ((steady >> i) & 1u)
            continue;
        list[m++] = { &group.sharedPhasor(), (unsigned) (firstChannel + (uint64_t) i * channels), hertz[(std::size_t) i] + a,
                      phases != nullptr ? (*phases)[(std::size_t) i].get() : nullptr };
    }
}

// A unison copy's pitch in notes: (octave * 12 + (pitch + detune * factor)) + fine, in one pass
// with the roundings of one pass per step; no detune for the first copy, no fine for the FM
// oscillator.
template <bool detuned, bool tuned>
[[gnu::always_inline]] inline void copyNotesOf (const float* pitch, const float* detune, float factor, const float* octave, const float* fine,
                                                float* out, std::size_t n)
{
    for (std::size_t s = 0; s < n; ++s)
    {
        const float note = detuned ? pitch[s] + detune[s] * factor : pitch[s];
        const float shifted = octave[s] * 12.0f + note;
        out[s] = tuned ? shifted + fine[s] : shifted;
    }
}

BRIMTAL_AVX2_CLONES void copyNotes (const float* pitch, const float* detune, float factor, const float* octave, const float* fine, float* out,
                                    std::size_t n)
{
    if (detune != nullptr)
    {
        if (fine != nullptr)
            copyNotesOf<true, true> (pitch, detune, factor, octave, fine, out, n);
        else
            copyNotesOf<true, false> (pitch, detune, factor, octave, fine, out, n);
    }
    else
    {
        if (fine != nullptr)
            copyNotesOf<false, true> (pitch, detune, factor, octave, fine, out, n);
        else
            copyNotesOf<false, false> (pitch, detune, factor, octave, fine, out, n);
    }
}

// mix += (tone * factors) * level: a copy's tone, at its gain (none: already applied) and times
// the unison level (1: none), added to the mix in one pass with the roundings of one pass per step.
template <bool weighted, bool levelled>
[[gnu::always_inline]] inline void addCopyOf (const float* tone, const float* factors, float level, float* mix, std::size_t n)
{
    for (std::size_t s = 0; s < n; ++s)
    {
        float t = tone[s];
        if (weighted)
            t = t * factors[s];
        if (levelled)
            t = t * level;
        mix[s] = mix[s] + t;
    }
}

BRIMTAL_AVX2_CLONES void addCopy (const float* tone, const float* factors, float level, bool levelled, float* mix, std::size_t n)
{
    if (factors != nullptr)
    {
        if (levelled)
            addCopyOf<true, true> (tone, factors, level, mix, n);
        else
            addCopyOf<true, false> (tone, factors, level, mix, n);
    }
    else
    {
        if (levelled)
            addCopyOf<false, true> (tone, factors, level, mix, n);
        else
            addCopyOf<false, false> (tone, factors, level, mix, n);
    }
}

ADSRParameters envelopeTimes (const float* attack, const float* decay, const float* sustain, const float* release, uint64_t offset)
{
    ADSRParameters p;
    p.attack.setBuffer (attack + offset);
    p.decay.setBuffer (decay + offset);
    p.sustain.setBuffer (sustain + offset);
    p.release.setBuffer (release + offset);
    return p;
}
} // namespace

NimboMonoSynth::NimboMonoSynth (std::size_t eventCapacity)
    : MonoSynth (eventCapacity),
      osc1 (mixedWaveforms),
      osc2 (morphingWaveforms, true),
      fmOscillator (morphingWaveforms, false),
      phaseModulation ((std::size_t) (maxUnisonVoices * numChannels), nullptr)
{
    // The amplitude level is squared here rather than inside the envelope, so the voice can see
    // the exact sample at which the level comes to rest.
    ampEnvelope.squareOutput = false;
    ampEnvelope.restartFromCurrentLevel = true;
    modEnvelope.restartFromCurrentLevel = true;
    lfo.smoothOutput = true;
    lfo.squareAmount = false;

    for (int t = 0; t < 3; ++t)
        destinationTables.push_back (std::make_unique<ModulationDestinationTable> (destinationTable (t)));

    osc2.curvedMorph = true;
    fmOscillator.curvedMorph = true;
}

void NimboMonoSynth::prepare (int c, double rate)
{
    MonoSynth::prepare (c, rate);
    const int channels = std::max (1, c);
    osc1.prepare (maxUnisonVoices * channels, rate);
    osc2.prepare (maxUnisonVoices * channels, rate);
    fmOscillator.prepare (maxUnisonVoices, rate);
    driveGain.prepare (channels, rate);
    filterStage.prepare (channels, rate);
    ampEnvelope.prepare (1, rate);
    modEnvelope.prepare (1, rate);
    lfo.prepare (1, rate);
    phaseModulation.assign ((std::size_t) (maxUnisonVoices * channels), nullptr);

    if (! modulationBound)
        bindModulationDestinations();
}

void NimboMonoSynth::bindModulationDestinations()
{
    for (auto& table : destinationTables)
    {
        for (auto& e : table->entries)
        {
            if (e.id == "None")
                continue;
            if (e.id == "Pitch")
            {
                e.buffer = output.pitch;
                continue;
            }

            Parameter* p = parameterList != nullptr ? parameterList->findParameter (e.id) : nullptr;
            if (p == nullptr)
                continue;

            e.bufferList = parameterBuffers;
            e.voiceSlot = voiceIndex;
            e.target = p;
            e.minimum = p->minimum;
            e.maximum = p->maximum;

            if (p->unit == unitInteger)
            {
                if (p->hasValueList())
                {
                    e.minimum = std::min (p->values.front(), p->values.back());
                    e.maximum = std::max (p->values.front(), p->values.back());
                    e.depth = (float) (p->values.size() - 1) * kModulationDepthFactor;
                }
                else
                {
                    e.depth = std::fabs (e.maximum - e.minimum) * kModulationDepthFactor;
                }
                e.snapToValues = true;
            }
            else
            {
                e.minimum *= p->scale;
                e.maximum *= p->scale;
                e.depth = std::fabs (e.maximum - e.minimum) * kModulationDepthFactor;
                e.frequencyDomain = p->unit == unitHertz && (p->flags & flagHertzRamp) == 0;
                e.toPlain = p->toPlain;
                e.toNormalised = p->toNormalised;
            }
        }
    }

    cutoffEntry = destinationTables[1]->indexOf ("FilterCutoff");
    if (const Parameter* gain = parameterList != nullptr ? parameterList->getParameter (P::Osc2Gain) : nullptr)
        gainFloor = gain->minimum * gain->scale;
    modulationBound = true;
}

const float* NimboMonoSynth::parameter (int32_t index) const
{
    const float* b = parameterBuffers != nullptr ? parameterBuffers->readBuffer (voiceIndex, (uint64_t) index) : nullptr;
    return b != nullptr ? b : zeroBuffer.get();
}

float* NimboMonoSynth::writableParameter (int32_t index) const
{
    return parameterBuffers != nullptr ? parameterBuffers->getBuffer (voiceIndex, (uint64_t) index) : nullptr;
}

void NimboMonoSynth::resetSources()
{
    osc1.reset();
    osc2.reset();
    fmOscillator.reset();
    driveGain.reset();
    ampEnvelope.reset();
    modEnvelope.reset();
    filterStage.envelope.reset();
}

void NimboMonoSynth::reset()
{
    resetSources();
    filterStage.mainFilter.reset();
    clearNoteEvents();
    output.gate.value = 0.0f;
    currentNote.velocity = 0;
    soundedSinceReset = false;
    isSounding();
}

bool NimboMonoSynth::isSounding()
{
    // A voice whose amplitude has come to rest after its note resets its sources once, before
    // anything else plays: the next note starts every oscillator from phase 0, also when it is
    // already queued.
    startsSilent = ampEnvelope.level == 0.0f && output.gate.value == 0.0f;
    if (startsSilent && soundedSinceReset)
    {
        resetSources();
        soundedSinceReset = false;
    }

    if (startsSilent && currentNote.velocity == 0 && events.empty())
    {
        sounding = false;
        return false;
    }

    sounding = true;
    soundedSinceReset = true;
    return true;
}

bool NimboMonoSynth::isAmpIdle()
{
    return ampEnvelope.level == 0.0f;
}

void NimboMonoSynth::forceRelease()
{
    ampEnvelope.forceFade();
    modEnvelope.forceFade();
}

void NimboMonoSynth::applyRetrigger()
{
    ampEnvelope.retriggerOnTrigger = retrigger;
    modEnvelope.retriggerOnTrigger = retrigger;
    filterStage.envelope.retriggerOnTrigger = retrigger;
}

void NimboMonoSynth::setTransport (const TransportState& t, uint64_t startSample)
{
    lfo.setTransport (t.tempo, t.timeSignatureNumerator, t.isPlaying, t.ppqPosition, (double) startSample, { t.loopStartPpq, t.loopEndPpq });
}

//==============================================================================
void NimboMonoSynth::applyModulation (uint64_t n)
{
    const float* gate = output.gate.buffer;
    const float* trigger = output.trigger;
    const float* modWheel = modWheelBuffer != nullptr ? modWheelBuffer : zeroBuffer.get();

    static constexpr int32_t controllerAmounts[6] = { P::ModWheelAmount1, P::SlideAmount1, P::PressureAmount1,
                                                      P::ModWheelAmount2, P::SlideAmount2, P::PressureAmount2 };
    const float* controllerSources[6] = { modWheel, slideBuffer, pressureBuffer, modWheel, slideBuffer, pressureBuffer };
    for (int i = 0; i < 6; ++i)
    {
        controllerSlots[i].amount = parameter (controllerAmounts[i]);
        ModulationSlot::apply (controllerSlots[i], n, controllerSources[i], scratchBuffer, *destinationTables[2], i == 0 || i == 3, 1.0f);
    }

    envelopeVelocity.apply (output.velocity.buffer, n);
    modEnvelopeAtBlockStart = modEnvelope.memory();
    modEnvelope.process (modEnvelopeBuffer, (unsigned) n, gate, envelopeVelocity.buffer, trigger,
                         envelopeTimes (parameter (P::EnvelopeAttack), parameter (P::EnvelopeDecay), parameter (P::EnvelopeSustain), parameter (P::EnvelopeRelease), 0));

    static constexpr int32_t envelopeAmounts[2] = { P::EnvelopeAmount1, P::EnvelopeAmount2 };
    for (int i = 0; i < 2; ++i)
    {
        envelopeSlots[i].amount = parameter (envelopeAmounts[i]);
        ModulationSlot::apply (envelopeSlots[i], n, modEnvelopeBuffer, scratchBuffer, *destinationTables[1], false, 1.0f);
    }

    lfo.rate = parameter (P::LfoSyncRate)[0];
    LfoParameters lfoParameters;
    lfoParameters.freeRate = parameter (P::LfoFreeRate);
    lfoParameters.syncOffset = parameter (P::LfoSyncOffset);
    lfo.render (lfoBuffer, (unsigned) n, 0, lfoParameters, trigger);

    static constexpr int32_t lfoAmounts[2] = { P::LfoAmount1, P::LfoAmount2 };
    for (int i = 0; i < 2; ++i)
    {
        lfoSlots[i].amount = parameter (lfoAmounts[i]);
        ModulationSlot::apply (lfoSlots[i], n, lfoBuffer, scratchBuffer, *destinationTables[0], false, 1.0f);
    }
}

//==============================================================================
float NimboMonoSynth::unisonCompensation (int32_t unisonVoices)
{
    const auto decibels = (float) (97.0 - (double) (unisonVoices - 1) * 1.5);
    return std::exp ((decibels - 100.0f) * 0.115129254649702f); // ln 10 / 20
}

float NimboMonoSynth::unisonDetuneFactor (int32_t i, float spread)
{
    if (i < 1)
        return 0.0f;
    const float sign = (i % 2) == 1 ? 1.0f : -1.0f;
    const auto k = (float) ((i + 1) / 2);
    return sign * spread / k;
}

int32_t NimboMonoSynth::renderedCopies (int32_t oscillator) const
{
    // The unison copies go to the oscillators the target names; the other one plays once.
    const bool single = (oscillator == 1 && unisonTarget == 2) || (oscillator == 2 && unisonTarget == 1);
    return single ? 1 : unisonVoiceCount;
}

const float* NimboMonoSynth::filterEnvelopeAmount() const
{
    if (modulationBound && cutoffEntry > 0)
    {
        if (envelopeSlots[1].destination == cutoffEntry)
            return parameter (P::EnvelopeAmount2);
        if (envelopeSlots[0].destination == cutoffEntry)
            return parameter (P::EnvelopeAmount1);
    }
    return zeroBuffer;
}

void NimboMonoSynth::findAwakeSpans (uint64_t n)
{
    // The voice is awake from its first sample (or, when the call began at rest, from its first
    // note event) until the sample at which its gate is low and its amplitude has reached 0 with
    // no event on that sample; it wakes again at its next event.
    spans.clear();
    const float* gate = output.gate.buffer;
    const std::size_t eventCount = eventOffsets.size();
    std::size_t k = 0;

    uint64_t start = 0;
    if (startsSilent)
    {
        if (eventCount == 0)
            return;
        start = eventOffsets[0];
    }

    while (start < n)
    {
        while (k < eventCount && eventOffsets[k] <= start)
            ++k;

        // A key held to the end of the call keeps the voice awake to its end.
        uint64_t end = n;
        const bool heldThrough = start + 1 < n && isConstantAt (gate + start, (std::size_t) (n - 1 - start), 1.0f);
        for (uint64_t s = heldThrough ? n : start + 1; s < n; ++s)
        {
            if (k < eventCount && eventOffsets[k] == s)
            {
                ++k;
                continue;
            }
            if (gate[s - 1] == 0.0f && ampLevelBuffer[s] == 0.0f)
            {
                end = s;
                break;
            }
        }

        spans.add ({ start, end });
        if (end >= n || k >= eventCount)
            break;
        start = eventOffsets[k];
    }
}

void NimboMonoSynth::renderSources (uint64_t n)
{
    spans.clear();
    if (! sounding)
        return;

    const auto size = (std::size_t) n;
    float* pitch = output.pitch;

    // Vibrato: at most a semitone up and down.
    if (vibratoBuffer != nullptr)
        multiplyAdd (vibratoBuffer, parameter (P::VibratoAmount), pitch, pitch, size);

    ampVelocity.apply (output.velocity.buffer, n);
    osc1Gains = { parameter (P::Osc1TriangleGain), parameter (P::Osc1SawtoothGain), parameter (P::Osc1SquareGain), parameter (P::Osc1NoiseGain) };

    // The amplitude envelope runs first: where it comes to rest decides where the voice sleeps.
    const uint64_t start = startsSilent ? (eventOffsets.empty() ? n : (uint64_t) eventOffsets[0]) : 0;
    vec::zero (ampLevelBuffer, (std::size_t) start);
    if (start < n)
        ampEnvelope.process (ampLevelBuffer + start, (unsigned) (n - start), output.gate.buffer + start, ampVelocity.buffer + start,
                             output.trigger + start,
                             envelopeTimes (parameter (P::AmpAttack), parameter (P::AmpDecay), parameter (P::AmpSustain), parameter (P::AmpRelease), start));
    vec::square (ampLevelBuffer, ampEnvelopeBuffer, size);

    findAwakeSpans (n);
    blockLength = size;
    vec::zero (filterStage.modulationBuffer, size);
    for (auto& span : spans)
        renderSpanSources (span);
}

bool NimboMonoSynth::takesVibrato (uint64_t n) const
{
    return sounding && ! isConstantAt (parameter (P::VibratoAmount), (std::size_t) n, 0.0f);
}

bool NimboMonoSynth::isHeard (const float* gainDecibels, std::size_t count) const
{
    // An oscillator held at its gain's minimum (-90 dB, 3.2e-5) for the whole stretch is taken
    // as switched off: its waveform is not computed, only its phase moves on, so it comes back
    // in phase when its gain rises. At the minimum it lay 85 dB or more below the rest of the
    // voice, which is below what the waveform tables themselves keep clean.
    return ! isAtMost (gainDecibels, count, gainFloor);
}

void NimboMonoSynth::renderSpanSources (Span& span)
{
    const uint64_t a = span.start;
    const auto count = (std::size_t) (span.end - span.start);

    // A note after a rest inside the call starts from reset sources, as it would after a rest
    // that ended a call (the oscillators are reset when their span renders).
    if (a > 0)
        filterStage.envelope.reset();

    const float* pitch = output.pitch + a;
    float* modulation = filterStage.modulationBuffer + a;

    // The filter envelope follows the modulation envelope's settings and inputs; over a whole
    // call begun in the same state it gives the very samples the modulation envelope gave.
    auto& filterEnvelope = filterStage.envelope;
    if (a == 0 && count == blockLength && filterEnvelope.sameSettingsAs (modEnvelope)
        && VorkalDSP::ADSR::sameMemory (filterEnvelope.memory(), modEnvelopeAtBlockStart))
    {
        vec::copy (modEnvelopeBuffer, modulation, count);
        filterEnvelope.restore (modEnvelope.memory());
    }
    else
    {
        filterEnvelope.process (modulation, (unsigned) count, output.gate.buffer + a, envelopeVelocity.buffer + a, output.trigger + a,
                                envelopeTimes (parameter (P::EnvelopeAttack), parameter (P::EnvelopeDecay), parameter (P::EnvelopeSustain), parameter (P::EnvelopeRelease), a));
    }
    vec::multiply (modulation, filterEnvelopeAmount() + a, modulation, count);
    vec::multiplyConstant (modulation, 0.97f, modulation, count); // amount 100 and a full envelope: 97 semitones

    float* keyTrack = filterStage.cutoffBuffer + a;
    vec::subtractConstant (pitch, (float) filterStage.keyTrackCentre, keyTrack, count);
    multiplyAdd (keyTrack, parameter (P::FilterKeyboard) + a, modulation, modulation, count);

    // With no FM amount anywhere in the stretch the modulator is 0: it is not computed, and its
    // phase moves on.
    span.fmSilent = isConstantAt (parameter (P::FmAmount) + a, count, 0.0f);
    span.steadyOsc1 = span.steadyOsc2 = span.steadyFm = 0;

    // Each copy's pitch: the voice's, detuned, then each oscillator's octave and fine tuning.
    const float* detune = parameter (P::UnisonDetune) + a;
    const struct
    {
        int32_t copies;
        const float *octave, *fine;
        std::array<SampleBuffer, maxUnisonVoices>& frequencies;
        uint8_t& steady;
    } oscillators[] = { { renderedCopies (1), parameter (P::Osc1Octave) + a, parameter (P::Osc1Fine) + a, osc1Frequencies, span.steadyOsc1 },
                        { renderedCopies (2), parameter (P::Osc2Octave) + a, parameter (P::Osc2Fine) + a, osc2Frequencies, span.steadyOsc2 },
                        { maxUnisonVoices, parameter (P::FmOctave) + a, nullptr, fmFrequencies, span.steadyFm } };

    // Oscillators tuned alike over the stretch get the very same notes, so the second takes the
    // first one's frequencies rather than working them out again: while the pitch moves, that
    // is an exp a sample saved.
    const auto tunedAlike = [count] (const auto& x, const auto& y)
    {
        const auto same = [count] (const float* p, const float* q)
        { return p == q || (p != nullptr && q != nullptr && std::memcmp (p, q, count * sizeof (float)) == 0); };
        return same (x.octave, y.octave) && same (x.fine, y.fine);
    };

    const int32_t copies = std::max (renderedCopies (1), renderedCopies (2));
    for (int32_t i = 0; i < copies; ++i)
    {
        const float* copyDetune = i == 0 ? nullptr : detune;
        const float factor = unisonDetuneFactor (i, unisonSpread);
        const auto bit = (uint8_t) (1u << i);
        for (std::size_t k = 0; k < std::size (oscillators); ++k)
        {
            const auto& o = oscillators[k];
            if (i >= o.copies)
                continue;
            float* f = o.frequencies[(std::size_t) i] + a;
            const auto made = std::find_if (oscillators, oscillators + k, [&] (const auto& m) { return i < m.copies && tunedAlike (m, o); });
            if (made != oscillators + k)
            {
                vec::copy (made->frequencies[(std::size_t) i] + a, f, count);
                o.steady = (uint8_t) (o.steady | (made->steady & bit));
                continue;
            }
            copyNotes (pitch, copyDetune, factor, o.octave, o.fine, f, count);
            if (notesToFrequencies (f, count))
                o.steady = (uint8_t) (o.steady | bit);
        }
    }
}

//==============================================================================
void NimboMonoSynth::render (float* out, uint64_t n, uint64_t channelIndex)
{
    const auto size = (std::size_t) std::min<uint64_t> (n, kMaxBlockSize);
    vec::zero (out, size);
    vec::zero (mixBuffer, size);
    for (const auto& span : spans)
        renderSpan (out, span, channelIndex);
}

void NimboMonoSynth::renderSpan (float* out, const Span& span, uint64_t channelIndex)
{
    const uint64_t a = span.start;
    const auto count = (std::size_t) (span.end - span.start);
    const auto channels = (std::size_t) std::max (1, numChannels);

    // The FM oscillator's copies are shared by the output channels: they run with the first.
    const bool runsFm = channelIndex == 0;
    if (a > 0)
    {
        osc1.reset();
        osc2.reset();
        if (runsFm)
            fmOscillator.reset();
    }

    for (std::size_t i = 0; i < (std::size_t) maxUnisonVoices; ++i)
        for (std::size_t c = 0; c < channels; ++c)
            phaseModulation[c + i * channels] = fmBuffers[i] + a;
    const float* const* fm = span.fmSilent ? nullptr : phaseModulation.data();

    const float g = unisonCompensation (unisonVoiceCount);
    float* mix = mixBuffer + a;

    // The gains are turned into factors once for all unison copies; a waveform that is not
    // heard has none and is left out.
    const float* factors[4];
    for (std::size_t k = 0; k < 4; ++k)
    {
        const float* decibels = osc1Gains[k] + a;
        factors[k] = nullptr;
        if (isHeard (decibels, count))
        {
            Gain::toFactors (decibels, osc1Factors[k] + a, (unsigned) count);
            factors[k] = osc1Factors[k] + a;
        }
    }

    const float* osc2Decibels = parameter (P::Osc2Gain) + a;
    const bool osc2Heard = isHeard (osc2Decibels, count);
    if (osc2Heard)
        Gain::toFactors (osc2Decibels, osc2Factors + a, (unsigned) count);

    const bool osc1Heard = factors[0] != nullptr || factors[1] != nullptr || factors[2] != nullptr || factors[3] != nullptr;

    // While the pitch moves every oscillator copy sums its phase sample by sample, one long
    // chain of additions each: they are run side by side, ahead of the copies' own calls.
    const int32_t fmCopies = runsFm ? std::max (renderedCopies (1), renderedCopies (2)) : 0;
    Phasor::ChannelAhead moving[3 * maxUnisonVoices];
    unsigned movingCount = 0;
    listMovingCopies (fmOscillator, fmFrequencies, span.steadyFm, fmCopies, 0, 1, a, span.fmSilent ? nullptr : &fmPhases, moving, movingCount);
    listMovingCopies (osc1, osc1Frequencies, span.steadyOsc1, renderedCopies (1), channelIndex, channels, a, osc1Heard ? &osc1Phases : nullptr,
                      moving, movingCount);
    listMovingCopies (osc2, osc2Frequencies, span.steadyOsc2, renderedCopies (2), channelIndex, channels, a, osc2Heard ? &osc2Phases : nullptr,
                      moving, movingCount);
    Phasor::runAhead (moving, movingCount, (unsigned) count, scratchBuffer);

    const float* fmAmount = parameter (P::FmAmount) + a;
    const float* fmWaveform = parameter (P::FmWaveform) + a;
    for (int32_t i = 0; i < fmCopies; ++i)
    {
        MultitimbralOscillatorParameters p;
        setFrequency (p, fmFrequencies[(std::size_t) i] + a, (span.steadyFm >> i) & 1u);
        p.morph.setBuffer (fmWaveform);
        float* modulator = fmBuffers[(std::size_t) i] + a;
        if (span.fmSilent)
        {
            fmOscillator.advance ((unsigned) count, (unsigned) i, p);
            vec::zero (modulator, count);
            continue;
        }
        fmOscillator.process (modulator, (unsigned) count, (unsigned) i, p);
        vec::multiply (modulator, fmAmount, modulator, count);
    }

    const float* pulseWidth = parameter (P::Osc1PulseWidth) + a;
    for (int32_t i = 0; i < renderedCopies (1); ++i)
    {
        OscillatorBankParameters p;
        setFrequency (p, osc1Frequencies[(std::size_t) i] + a, (span.steadyOsc1 >> i) & 1u);
        p.shape.setBuffer (pulseWidth);
        p.phaseModulation = fmDestination == 0 || fmDestination == 1 ? fm : nullptr;
        p.factors = factors;
        float* tone = osc1Buffer + a;
        osc1.process (tone, (unsigned) count, (unsigned) (channelIndex + (uint64_t) i * channels), p);
        addCopy (tone, nullptr, g, unisonTarget != 2, mix, count);
    }

    const float* osc2Waveform = parameter (P::Osc2Waveform) + a;
    for (int32_t i = 0; i < renderedCopies (2); ++i)
    {
        MultitimbralOscillatorParameters p;
        setFrequency (p, osc2Frequencies[(std::size_t) i] + a, (span.steadyOsc2 >> i) & 1u);
        p.morph.setBuffer (osc2Waveform);
        p.phaseModulation = fmDestination == 0 || fmDestination == 2 ? fm : nullptr;
        const auto channel = (unsigned) (channelIndex + (uint64_t) i * channels);
        if (! osc2Heard)
        {
            osc2.advance ((unsigned) count, channel, p);
            continue;
        }
        float* tone = osc2Buffer + a;
        osc2.process (tone, (unsigned) count, channel, p);
        addCopy (tone, osc2Factors + a, g, unisonTarget != 1, mix, count);
    }

    float* audio = out + a;
    vec::multiply (mix, ampEnvelopeBuffer + a, audio, count);

    // With the filter off the signal gets neither drive nor saturation.
    float* cutoff = writableParameter (P::FilterCutoff);
    if (! filterStage.filterOn || cutoff == nullptr)
        return;

    GainParameters drive;
    drive.gain.setBuffer (parameter (P::PreFilterDrive) + a);
    driveGain.process (audio, (unsigned) count, drive);
    vec::tanh (audio, audio, count);
    filterStage.process (out, a, count, (unsigned) channelIndex, cutoff, parameter (P::FilterResonance), false);
}

//==============================================================================
void NimboMonoSynth::setDiscreteParameter (int32_t index, float value)
{
    const auto lastEntry = [this] (int table) { return (int32_t) destinationTables[(std::size_t) table]->entries.size() - 1; };

    switch (index)
    {
        case P::UnisonVoiceCount: unisonVoiceCount = roundedSetting (value, 1, maxUnisonVoices); break;
        case P::UnisonTarget: unisonTarget = roundedSetting (value, 0, 2); break;
        case P::ModWheelDestination1: controllerSlots[0].destination = roundedSetting (value, 0, lastEntry (2)); break;
        case P::ModWheelDestination2: controllerSlots[3].destination = roundedSetting (value, 0, lastEntry (2)); break;
        case P::PressureDestination1: controllerSlots[2].destination = roundedSetting (value, 0, lastEntry (2)); break;
        case P::PressureDestination2: controllerSlots[5].destination = roundedSetting (value, 0, lastEntry (2)); break;
        case P::SlideDestination1: controllerSlots[1].destination = roundedSetting (value, 0, lastEntry (2)); break;
        case P::SlideDestination2: controllerSlots[4].destination = roundedSetting (value, 0, lastEntry (2)); break;
        case P::FmDestination: fmDestination = roundedSetting (value, 0, 2); break;
        case P::EnvelopeDestination1: envelopeSlots[0].destination = roundedSetting (value, 0, lastEntry (1)); break;
        case P::EnvelopeDestination2: envelopeSlots[1].destination = roundedSetting (value, 0, lastEntry (1)); break;
        case P::VelocityEnvelopeLevel: envelopeVelocity.amount = std::clamp (value, 0.0f, 100.0f); break;
        case P::VelocityAmpLevel: ampVelocity.amount = std::clamp (value, 0.0f, 100.0f); break;
        case P::FilterState: filterStage.setOn (roundedSetting (value, -1, 1) != 0); break;
        case P::FilterType: filterStage.setType (roundedSetting (value, -1, 4)); break;
        case P::DoubleFilter: filterStage.setSectionCount (roundedSetting (value, -1, 2) == 1 ? 2 : 1); break;
        case P::LfoSyncMode: lfo.syncMode = roundedSetting (value, 0, 2); break;
        case P::LfoWaveform:
        {
            const int32_t w = roundedSetting (value, -1, 6);
            lfo.waveform = w >= 1 && w <= 5 ? w : 0;
            break;
        }
        case P::LfoDestination1: lfoSlots[0].destination = roundedSetting (value, 0, lastEntry (0)); break;
        case P::LfoDestination2: lfoSlots[1].destination = roundedSetting (value, 0, lastEntry (0)); break;
        default: break;
    }
}
