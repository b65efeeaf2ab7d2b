/*
 * Builds each DSP block and prepares it, and only then makes the AllocationCounter, so the count
 * covers the process, reset, forceFade and transport calls that follow. Every block's parameters
 * point into a few shared buffers, so paths that read buffers per sample are the ones run. The
 * blocks are run through the variants that flags and loops select. The test ends by expecting that
 * no heap allocation was counted.
 */
#include "engine/dsp/ADSR.h"
#include "engine/dsp/Lfo.h"
#include "engine/dsp/MultitimbralOscillator.h"
#include "engine/dsp/OscillatorBank.h"
#include "engine/dsp/PhaseCurver.h"
#include "engine/dsp/Phasor.h"
#include "engine/dsp/Waveshaper.h"

#include "AllocationCounter.h"

#include <gtest/gtest.h>

#include <vector>

using namespace VorkalDSP;

// Every block renders full blocks through all its paths - every waveform, shaper type, sync
// and envelope mode - and its audio-thread setters run, without one heap allocation.
TEST (DspBlocks, ProcessAndSettersNeverAllocate)
{
    constexpr unsigned n = 4096;
    // frequency ramps from 100 to 4195 and varying from 0 to just under 1. The gate is held on
    // throughout, so the envelope leaves its rest.
    std::vector<float> buffer (n), frequency (n), varying (n), gate (n, 1.0f), peak (n, 1.0f), triggers (n, 0.0f);
    for (unsigned i = 0; i < n; ++i)
    {
        frequency[i] = 100.0f + i;
        varying[i] = (float) i / n;
    }
    // With retriggerOnTrigger set below, this sample makes the envelope restart mid-call.
    triggers[100] = 1.0f;
    const float* perChannel[] = { varying.data(), varying.data() };
    // One gain buffer for each of the bank's four oscillators.
    const float* gains[] = { varying.data(), varying.data(), varying.data(), varying.data() };

    OscillatorBank bank ({ { Oscillator::triangle, 0 }, { Oscillator::saw, 0 }, { Oscillator::square, 1 }, { Oscillator::noise, 0 } });
    MultitimbralOscillator morphing ({ { Oscillator::cosine, 0 }, { Oscillator::triangle, 0 }, { Oscillator::saw, 0 }, { Oscillator::square, 1 } }, false);
    std::vector<std::unique_ptr<Oscillator>> singles;
    // Every oscillator kind from cosine to fallingSaw, each with every shaper from noShaper to
    // phaseWaveshaper.
    for (int kind = Oscillator::cosine; kind <= Oscillator::fallingSaw; ++kind)
        for (int shaper = Oscillator::noShaper; shaper <= Oscillator::phaseWaveshaper; ++shaper)
            singles.push_back (std::make_unique<Oscillator> (kind, shaper, kind % 2 == 0));
    Phasor phasor;
    Waveshaper shaper;
    PhaseCurver curver;
    ADSR envelope;
    Lfo lfo;

    bank.prepare (14, 48000.0);
    morphing.prepare (14, 48000.0);
    for (auto& o : singles)
        o->prepare (2, 48000.0);
    phasor.prepare (2, 48000.0);
    shaper.prepare (2, 48000.0);
    envelope.prepare (1, 48000.0);
    lfo.prepare (1, 48000.0);

    // Allocations made before this point, in the constructors and prepare calls, are not counted.
    AllocationCounter counter;

    OscillatorBankParameters bankParameters;
    bankParameters.frequency.setBuffer (frequency.data());
    bankParameters.shape.setBuffer (varying.data());
    bankParameters.phaseModulation = perChannel;
    bankParameters.gains = gains;
    bank.process (buffer.data(), n, 1, bankParameters);
    // reset is run while counting too, since it is called from the audio thread.
    bank.reset();

    morphing.curvedMorph = true;
    MultitimbralOscillatorParameters morphParameters;
    morphParameters.frequency.setBuffer (frequency.data());
    morphParameters.morph.setBuffer (varying.data());
    morphing.process (buffer.data(), n, 1, morphParameters);

    for (auto& o : singles)
    {
        OscillatorParameters p;
        p.frequency.setBuffer (frequency.data());
        p.shape.setBuffer (varying.data());
        p.phaseModulation = perChannel;
        o->process (buffer.data(), n, 0, p);
    }

    phasor.enableSync (true);
    PhasorParameters phasorParameters;
    phasorParameters.frequency.setBuffer (frequency.data());
    phasorParameters.syncSignal = varying.data();
    phasorParameters.phaseShape = varying.data();
    phasor.process (buffer.data(), n, 1, phasorParameters);

    shaper.ripple = shaper.dcBlock = true;
    WaveshaperParameters shaperParameters;
    shaperParameters.drive.setBuffer (varying.data());
    shaperParameters.rippleDepth.setBuffer (varying.data());
    shaperParameters.rippleRate.setBuffer (varying.data());
    // Every shaper type from clip to softKneeLimiter, with ripple and DC blocking on for each.
    for (int type = Waveshaper::clip; type <= Waveshaper::softKneeLimiter; ++type)
    {
        shaper.type = type;
        shaper.process (buffer.data(), n, 1, shaperParameters);
    }

    PhaseCurverParameters curverParameters;
    curverParameters.pivot.setBuffer (varying.data());
    curver.process (buffer.data(), n, curverParameters);

    ADSRParameters envelopeParameters;
    // The attack and decay times follow the 100..4195 buffer. followAttackBuffer makes the
    // envelope read the attack per sample rather than latch it.
    envelopeParameters.attack.setBuffer (frequency.data());
    envelopeParameters.decay.setBuffer (frequency.data());
    envelopeParameters.sustain.setBuffer (varying.data());
    envelopeParameters.release.setConstant (100.0f);
    envelope.followAttackBuffer = true;
    envelope.retriggerOnTrigger = true;
    envelope.process (buffer.data(), n, gate.data(), peak.data(), triggers.data(), envelopeParameters);
    envelope.forceFade();
    // After forceFade this second call runs the forced fade state, with the gate still on.
    envelope.process (buffer.data(), n, gate.data(), peak.data(), triggers.data(), envelopeParameters);

    LfoParameters lfoParameters;
    lfoParameters.freeRate = frequency.data();
    lfoParameters.syncOffset = varying.data();
    lfoParameters.amount = varying.data();
    lfo.smoothOutput = true;
    // Every sync mode against every waveform, with the transport stopped and playing, so each
    // combination renders once.
    for (int mode = Lfo::freeRunning; mode <= Lfo::noteRestart; ++mode)
        for (int shape = Lfo::sine; shape <= Lfo::random; ++shape)
            for (bool playing : { false, true })
            {
                lfo.syncMode = mode;
                lfo.waveform = shape;
                lfo.setTransport (128.0, 4.0, playing, 17.25, 64.0);
                lfo.render (buffer.data(), n, 0, lfoParameters, triggers.data());
            }

    EXPECT_EQ (counter.count(), 0u);
}
