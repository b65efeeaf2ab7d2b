#include "engine/dsp/Oscillator.h"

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

void Oscillator::readTable (const float* table, float* values, unsigned n, const int32_t* rows) const
{
    WaveformTables::readBlock (table, rows, values, values, n);
}

// Two saws half a cycle apart make a band-limited square: -1 on [0, 0.5), +1 on [0.5, 1).
void Oscillator::readSquare (float* values, unsigned n, const int32_t* rows) const
{
    WaveformTables::readOffsetDifference (tables->saw(), rows, values, 0.5f, values, n);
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

    if (kind >= 0 && kind <= fallingSaw && phaseOffsets[kind] > 0.0f)
    {
        vec::addConstant (values, phaseOffsets[kind], values, n);
        vec::wrapPhase (values, values, n);
    }

    shapePhase (values, n, channel, parameters.shape);

    const bool readsTables = bandLimited && (kind == triangle || kind == saw || kind == square);
    const int32_t* rows = parameters.tableRows;
    if (readsTables && rows == nullptr)
    {
        findTableRows (parameters.frequency, ownRows.get(), n);
        rows = ownRows.get();
    }

    switch (kind)
    {
        case cosine:
            vec::multiplyConstant (values, twoPi, values, n);
            vec::cos (values, values, n);
            break;
        case sine:
            vec::multiplyConstant (values, twoPi, values, n);
            vec::sin (values, values, n);
            break;
        case triangle:
            if (bandLimited)
                readTable (tables->triangle(), values, n, rows);
            else
                for (unsigned i = 0; i < n; ++i)
                    values[i] = 1.0f - 4.0f * std::min (values[i], 1.0f - values[i]);
            break;
        case saw:
            if (bandLimited)
                readTable (tables->saw(), values, n, rows);
            else
                for (unsigned i = 0; i < n; ++i)
                    values[i] = 2.0f * values[i] - 1.0f;
            break;
        case square:
            if (bandLimited)
                readSquare (values, n, rows);
            else
                thresholdSquare (values, 0.5f, 1.0f, values, n);
            break;
        case noise:
            noiseSource.process (values, n);
            break;
        case fallingSaw:
            for (unsigned i = 0; i < n; ++i)
                values[i] = 1.0f - 2.0f * values[i];
            break;
        default:
            vec::zero (values, n);
            break;
    }
}
} // namespace VorkalDSP
