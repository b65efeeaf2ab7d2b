/*
 * Renders one oscillator's waveform from a phase in cycles. process() fills `values` with the
 * phase from the oscillator's own phasor, unless the caller already put it there, and then calls
 * render(). mixInto() renders a phase it is given into scratch and adds it, weighted, into a
 * shared mix. render() first shifts the phase by the kind's offset, then bends it with the curver
 * or waveshaper. It then reads the band-limited tables or works out the plain shape. advance()
 * keeps the phasor and the noise moving for blocks that are not rendered.
 */
#include "engine/dsp/Oscillator.h"

#include "engine/dsp/CpuFeatures.h"
#include "engine/dsp/PhaseWrap.h"
#include "engine/dsp/VectorFunctions.h"
#include "engine/dsp/VectorPrimitives.h"
#include "engine/dsp/WaveformTables.h"

#include <algorithm>
#include <cmath>
#include <memory>

namespace VorkalDSP
{
namespace
{
constexpr float twoPi = 6.28318530717958647692f;

// The square is read a quarter cycle late, so that together with the phase curver it starts
// low and the pulse width moves its rising edge.
constexpr float phaseOffsets[] = { 0.0f, 0.0f, 0.0f, 0.0f, 0.25f, 0.0f, 0.0f };

// The phases moved by a fixed offset and wrapped, in one pass.
BRIMTAL_AVX2_CLONES void offsetPhases (const float* phases, float offset, float* dst, unsigned n) noexcept
{
    for (unsigned i = 0; i < n; ++i)
        dst[i] = wrapFloatPhase (phases[i] + offset);
}
} // namespace

Oscillator::Oscillator (int32_t oscillatorKind, int32_t shaper, bool isBandLimited)
    : kind (oscillatorKind), shaperType (shaper), bandLimited (isBandLimited)
{
    if (shaperType == phaseCurver)
        curver = std::make_unique<PhaseCurver>();
    else if (shaperType == phaseWaveshaper)
    {
        waveshaper = std::make_unique<Waveshaper>();
        waveshaper->type = Waveshaper::rational;
        waveshaper->positiveCurve = true;
    }

    // Only band-limited oscillators read tables, so only they get the table set and a zeroed row
    // buffer. The buffer holds kMaxBlockSize rows, so render() relies on n being no larger than
    // that when it fills the buffer itself.
    if (bandLimited)
    {
        tables = &WaveformTables::instance();
        ownRows.reset (new int32_t[kMaxBlockSize]());
    }
}

void Oscillator::findTableRows (const ModulatableValue& frequency, int32_t* rows, unsigned n)
{
    if (n == 0)
        return;
    // A steady frequency needs one row lookup, taken from the first sample and copied to all n.
    // For a block of 64 that is one lookup instead of 64.
    if (! frequency.useBuffer || isConstant (frequency.buffer, n))
        std::fill (rows, rows + n, WaveformTables::rowFor (frequency.at (0)));
    else
        WaveformTables::rowsFor (frequency.buffer, rows, n);
}

void Oscillator::prepare (int newNumChannels, double newSampleRate)
{
    ProcessBlock::prepare (newNumChannels, newSampleRate);
    phasor.prepare (newNumChannels, newSampleRate);
    if (curver != nullptr)
        curver->prepare (newNumChannels, newSampleRate);
    if (waveshaper != nullptr)
        waveshaper->prepare (newNumChannels, newSampleRate);
    noiseSource.prepare (newNumChannels, newSampleRate);
}

void Oscillator::reset()
{
    phasor.reset();
    if (curver != nullptr)
        curver->reset();
    if (waveshaper != nullptr)
        waveshaper->reset();
}

void Oscillator::shapePhase (float* phases, unsigned n, unsigned channel, const ModulatableValue& shape)
{
    if (curver != nullptr)
    {
        PhaseCurverParameters p;
        p.pivot = shape;
        curver->process (phases, n, p);
    }
    else if (waveshaper != nullptr)
    {
        WaveshaperParameters p;
        p.drive = shape;
        waveshaper->process (phases, n, channel, p);
    }
}

const float* Oscillator::plainTable() const noexcept
{
    // A group may read this oscillator straight from its table only if render() would leave the
    // phase untouched. The square is excluded because it is a difference of two saw reads rather
    // than a single table.
    if (! bandLimited || curver != nullptr || waveshaper != nullptr || (kind != triangle && kind != saw) || phaseOffsets[kind] > 0.0f)
        return nullptr;
    return kind == triangle ? tables->triangle() : tables->saw();
}

void Oscillator::advance (unsigned n, unsigned channel, const OscillatorParameters& parameters)
{
    if (! parameters.phaseSupplied)
    {
        PhasorParameters p;
        p.frequency = parameters.frequency;
        phasor.advance (n, channel, p);
    }

    // The phase shapers keep no state of their own; only the noise runs on.
    if (kind == noise)
        noiseSource.skip (n);
}

void Oscillator::process (float* values, unsigned n, unsigned channel, const OscillatorParameters& parameters)
{
    if (n == 0)
        return;

    if (! parameters.phaseSupplied)
    {
        PhasorParameters p;
        p.phaseModulation = parameters.phaseModulation;
        p.frequency = parameters.frequency;
        phasor.process (values, n, channel, p);
    }

    render (values, values, nullptr, nullptr, n, channel, parameters);
}

void Oscillator::mixInto (const float* phase, float* scratch, const float* factors, float* mix, unsigned n, unsigned channel,
                          const OscillatorParameters& parameters)
{
    if (n > 0)
        render (phase, scratch, factors, mix, n, channel, parameters);
}

void Oscillator::render (const float* phase, float* values, const float* factors, float* mix, unsigned n, unsigned channel,
                         const OscillatorParameters& parameters)
{
    // The bounds check keeps phaseOffsets from being indexed with an unknown kind. The shifted
    // phase is written to `values`, so the caller's `phase` stays unchanged, which mixInto()
    // promises.
    if (kind >= 0 && kind <= fallingSaw && phaseOffsets[kind] > 0.0f)
    {
        offsetPhases (phase, phaseOffsets[kind], values, n);
        phase = values;
    }

    if (curver != nullptr || waveshaper != nullptr)
    {
        // The shapers work in place, so the phase is first copied into `values` unless the offset
        // step has already put it there.
        if (phase != values)
            vec::copy (phase, values, n);
        shapePhase (values, n, channel, parameters.shape);
        phase = values;
    }

    const bool readsTables = bandLimited && (kind == triangle || kind == saw || kind == square);
    const int32_t* rows = parameters.tableRows;
    // When no group supplied rows, they are worked out per call from this oscillator's own
    // frequency.
    if (readsTables && rows == nullptr)
    {
        findTableRows (parameters.frequency, ownRows.get(), n);
        rows = ownRows.get();
    }

    // The table mix routines apply `factors` and add into `mix` themselves, so this path returns
    // before the multiplyAdd at the end.
    if (readsTables && mix != nullptr)
    {
        // Two saws half a cycle apart make a band-limited square: -1 on [0, 0.5), +1 on [0.5, 1).
        if (kind == square)
            WaveformTables::mixOffsetDifference (tables->saw(), factors, rows, phase, 0.5f, mix, n);
        else
        {
            const float* table = kind == triangle ? tables->triangle() : tables->saw();
            WaveformTables::mixBlock (&table, &factors, 1, rows, phase, mix, n);
        }
        return;
    }

    switch (kind)
    {
        case cosine:
            // Multiplying by 2π turns the phase in cycles into radians. For example, phase 0.25
            // gives π/2, and the cosine there is 0.
            vec::multiplyConstant (phase, twoPi, values, n);
            vec::cos (values, values, n);
            break;
        case sine:
            vec::multiplyConstant (phase, twoPi, values, n);
            vec::sin (values, values, n);
            break;
        case triangle:
            if (bandLimited)
                WaveformTables::readBlock (tables->triangle(), rows, phase, values, n);
            else
                for (unsigned i = 0; i < n; ++i)
                    values[i] = 1.0f - 4.0f * std::min (phase[i], 1.0f - phase[i]);
            break;
        case saw:
            if (bandLimited)
                WaveformTables::readBlock (tables->saw(), rows, phase, values, n);
            else
                for (unsigned i = 0; i < n; ++i)
                    values[i] = 2.0f * phase[i] - 1.0f;
            break;
        case square:
            if (bandLimited)
                WaveformTables::readOffsetDifference (tables->saw(), rows, phase, 0.5f, values, n);
            else
                thresholdSquare (phase, 0.5f, 1.0f, values, n);
            break;
        case noise:
            // Noise ignores the phase and only moves its own generator state on.
            noiseSource.process (values, n);
            break;
        case fallingSaw:
            for (unsigned i = 0; i < n; ++i)
                values[i] = 1.0f - 2.0f * phase[i];
            break;
        default:
            // An unrecognised kind produces silence rather than leaving stale values in the
            // buffer.
            vec::zero (values, n);
            break;
    }

    // The non-table kinds and the non-mix path arrive here. With factors, their values are
    // weighted and added into the mix.
    if (mix != nullptr)
        multiplyAdd (values, factors, mix, mix, n);
}
} // namespace VorkalDSP
