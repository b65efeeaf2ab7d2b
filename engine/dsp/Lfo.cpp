#include "engine/dsp/Lfo.h"

#include "engine/dsp/PhaseWrap.h"
#include "engine/dsp/RandomGenerator.h"
#include "engine/dsp/VectorFunctions.h"
#include "engine/dsp/VectorPrimitives.h"
#include "engine/dsp/VectorRemainder.h"

#include <algorithm>
#include <cmath>

namespace
{
constexpr float twoPi = 6.28318530717958647692f;
constexpr float halfPi = 1.57079632679489661923f;

// The ramps from the position in the cycle (0..1), in place.
void rampFromPosition (float* data, unsigned n, bool rising) noexcept
{
    if (rising)
        for (unsigned i = 0; i < n; ++i)
            data[i] = 2.0f * data[i] - 1.0f;
    else
        for (unsigned i = 0; i < n; ++i)
            data[i] = 1.0f - 2.0f * data[i];
}
} // namespace

Lfo::Lfo()
    : positions (new double[kMaxBlockSize]())
{
    smoothingFilter.type = 0; // low-pass
}

void Lfo::prepare (int newNumChannels, double newSampleRate)
{
    ProcessBlock::prepare (newNumChannels, newSampleRate);
    reset();
    smoothingFilter.prepare (newNumChannels, newSampleRate);
    smoothingFilter.blockSize = (int32_t) kMaxBlockSize; // one set of coefficients per call
}

void Lfo::reset()
{
    rampStart = 0.0;
    rampLength = 0;
    rendered = 0;
    rateTaken = false;
}

void Lfo::setTempo (double quartersPerMinute) noexcept
{
    const auto t = (float) quartersPerMinute;
    if (std::isfinite (t) && t > 0.0f)
        tempo = t;
}

void Lfo::setTransport (double quartersPerMinute, double numerator, bool isPlaying, double ppqPosition, double startSample,
                        HostLoop hostLoop) noexcept
{
    setTempo (quartersPerMinute);
    if (std::isfinite (numerator) && numerator >= 1.0 && numerator <= 1024.0)
        timeSignatureNumerator = (int32_t) numerator;

    const bool positionKnown = std::isfinite (ppqPosition) && std::isfinite (startSample);
    playing = isPlaying && positionKnown;
    if (positionKnown)
    {
        songPosition = ppqPosition + startSample * tempo / (60.0 * sampleRate);
        blockPosition = ppqPosition;
    }
    loop = hostLoop;
}

float Lfo::drawRandomLevel() const
{
    return RandomGenerator::range (-1.0f, 1.0f);
}

void Lfo::render (float* out, unsigned count, unsigned, const LfoParameters& parameters, const float* triggers)
{
    if (count == 0)
        return;

    if (syncMode == tempoSync && playing)
    {
        renderLocked (out, count, parameters);
        rateTaken = false; // free running again takes its rate at once
    }
    else
    {
        renderFree (out, count, parameters, triggers);
    }
    rendered += count;

    // Without an amount the shape is scaled by exactly 1, which leaves every value as it is.
    if (parameters.amount != nullptr)
    {
        vec::multiplyConstant (parameters.amount, 0.01f, amountBuffer, count);
        if (squareAmount)
            vec::square (amountBuffer, amountBuffer, count);
        vec::multiply (out, amountBuffer, out, count);
    }

    if (smoothOutput)
    {
        BiquadFilterParameters lowPass;
        lowPass.frequency.setConstant (100.0f);
        lowPass.resonance.setConstant (-3.0f);
        lowPass.gain.setConstant (0.0f);
        smoothingFilter.process (out, count, 0, lowPass);
    }
}

void Lfo::renderLocked (float* out, unsigned n, const LfoParameters& parameters)
{
    double cycle = (double) rate * (double) quartersPerBar; // quarter notes
    if (waveform == random)
        cycle *= 0.5; // a new level twice per note length

    const float offset = parameters.phaseOffset != nullptr ? parameters.phaseOffset[0] : 0.0f;
    const double phaseShift = offset < 0.0f ? offset * cycle : 0.0;
    const double quartersPerSample = (double) tempo / 60.0 / sampleRate;
    const bool looping = loop.wraps (blockPosition, HostLoop::rounding);

    // A stretch of samples at a time, each step of it as one loop over the stretch (the shape
    // is the same for the whole call), so that the compiler vectorises all but the random shape.
    for (unsigned i = 0; i < n; i += (unsigned) kMaxBlockSize)
    {
        const unsigned m = std::min (n - i, (unsigned) kMaxBlockSize);
        double* r = positions.get();
        float* o = out + i;
        const float* offsets = parameters.syncOffset != nullptr ? parameters.syncOffset + i : nullptr;

        // The host's positions, gone round where the host goes back to its loop's start.
        for (unsigned k = 0; k < m; ++k)
            r[k] = songPosition + phaseShift + (i + k) * quartersPerSample;
        if (looping && songPosition + (i + m - 1) * quartersPerSample >= loop.end - HostLoop::rounding)
            for (unsigned k = 0; k < m; ++k)
                r[k] = loop.wrap (songPosition + (i + k) * quartersPerSample, blockPosition, HostLoop::rounding) + phaseShift;

        if (offsets == nullptr || isConstant (offsets, m))
        {
            // One shift serves the stretch. (Where the offsets differ only in the sign of a
            // zero, so do the shifts, and the sums they go into are the same: no sum before the
            // shift is -0.)
            const double shift = offsets != nullptr ? offsets[0] / 100.0 * cycle : 0.0;
            for (unsigned k = 0; k < m; ++k)
                r[k] = r[k] + shift;
        }
        else
        {
            for (unsigned k = 0; k < m; ++k)
                r[k] = r[k] + offsets[k] / 100.0 * cycle;
        }
        remainderBlock (r, cycle, r, m);

        // Positions before the song start (a host's count-in) wrap like any other, so the
        // shapes stay within -1..1 there.
        for (unsigned k = 0; k < m; ++k)
            r[k] = r[k] < 0.0 ? r[k] + cycle : r[k];

        if (waveform == square)
        {
            for (unsigned k = 0; k < m; ++k)
                o[k] = r[k] <= cycle * 0.5 ? 1.0f : -1.0f;
            continue;
        }

        if (waveform == random)
        {
            for (unsigned k = 0; k < m; ++k)
            {
                if (r[k] > cycle * 0.5)
                {
                    syncRandomLatch = true;
                }
                else if (syncRandomLatch)
                {
                    syncRandomLatch = false;
                    heldRandom = (numChannels >= 2 && offset < 0.0f) ? otherHeldRandom : drawRandomLevel();
                }
                o[k] = heldRandom;
            }
            continue;
        }

        // The other shapes follow from the position as a fraction of the cycle.
        for (unsigned k = 0; k < m; ++k)
            o[k] = (float) (r[k] / cycle);

        switch (waveform)
        {
            case triangle:
                for (unsigned k = 0; k < m; ++k)
                {
                    float t = std::fmod (o[k] + 0.25f, 1.0f);
                    if (t > 0.5f)
                        t = 1.0f - t;
                    o[k] = 4.0f * t - 1.0f;
                }
                break;
            case rampUp:
            case rampDown: rampFromPosition (o, m, waveform == rampUp); break;
            default: // the sine is taken for the whole call below
                for (unsigned k = 0; k < m; ++k)
                    o[k] = twoPi * o[k];
                break;
        }
    }

    if (waveform != triangle && waveform != rampUp && waveform != rampDown && waveform != square && waveform != random)
        vec::sin (out, out, n);

    // Carry on from where this call ended if the next one brings no new transport.
    songPosition += n * quartersPerSample;
}

void Lfo::renderFree (float* out, unsigned n, const LfoParameters& parameters, const float* triggers)
{
    // The rate is read at every line of a grid of rateGrid samples, counted from the start, and
    // holds until the next one, so the LFO's value at a sample does not depend on where calls
    // begin (the first sample of a long call would otherwise set the rate for all of it).
    const float* rates = parameters.freeRate;
    for (unsigned i = 0; i < n;)
    {
        const auto intoStretch = (unsigned) ((rendered + i) % rateGrid);
        if (! rateTaken || intoStretch == 0)
            takeRate (rates != nullptr ? rates[i] : minimumRate);

        // On to the next line where the rate moves (or the ramp would start afresh), in one go.
        unsigned end = std::min (n, i + rateGrid - intoStretch);
        while (end < n && (rates == nullptr || rates[end] == takenRate) && rampLength + (end - i) < longestRamp)
            end = std::min (n, end + rateGrid);

        const unsigned m = end - i;
        const float* stretchTriggers = triggers != nullptr ? triggers + i : nullptr;
        if (randomEnabled)
            runRandomGenerator (shapeBuffer + i, m, parameters, stretchTriggers);
        else
            vec::set (randomValue, shapeBuffer + i, m);
        makeRamp (out + i, m, stretchTriggers);
        i += m;
    }

    if (parameters.phaseOffset != nullptr && parameters.phaseOffset[0] < 0.0f)
    {
        vec::add (out, parameters.phaseOffset, out, n);
        vec::addConstant (out, 1.0f, out, n);
        vec::wrapPhase (out, out, n);
    }

    switch (waveform)
    {
        case triangle:
            for (unsigned i = 0; i < n; ++i)
                out[i] = 4.0f * std::min (out[i], 1.0f - out[i]) - 1.0f;
            break;
        case rampUp:
        case rampDown: rampFromPosition (out, n, waveform == rampUp); break;
        case square:
            thresholdSquare (out, 0.5f, 1.0f, out, n);
            vec::multiplyConstant (out, -1.0f, out, n);
            break;
        case random:
            vec::copy (shapeBuffer, out, n);
            break;
        default: // sine, starting at -1
            vec::multiplyConstant (out, twoPi, out, n);
            vec::addConstant (out, -halfPi, out, n);
            vec::sin (out, out, n);
            break;
    }
}

void Lfo::takeRate (float freeRate)
{
    takenRate = freeRate;
    const float period = syncMode == tempoSync ? 60.0f / tempo * 1000.0f * rate * quartersPerBar
                                               : 1000.0f / std::clamp (freeRate, minimumRate, 80.0f);

    // An unchanged rate goes on with the same ramp, now and then started afresh from where it
    // stands (on the grid, so wherever calls begin) to keep its count small.
    if (rateTaken && period == periodMs && rampLength < longestRamp)
        return;
    periodMs = period;

    // The ramp carries on from where it stands, at the new rate.
    rampStart = wrapPhase (rampStart + (double) rampLength * increment);
    rampLength = 0;
    if (! std::isfinite (rampStart))
        rampStart = 0.0;

    increment = periodMs != 0.0f ? 1.0 / ((double) periodMs * 0.001) / sampleRate : 0.0;
    if (! std::isfinite (increment))
        increment = 0.0;
    rateTaken = true;
}

void Lfo::runRandomGenerator (float* shape, unsigned n, const LfoParameters& parameters, const float* triggers)
{
    const double half = (double) periodMs * 0.5;
    const double msPerSample = 1000.0 / sampleRate;
    const bool hasOffset = parameters.phaseOffset != nullptr;
    const double offset = hasOffset ? parameters.phaseOffset[0] : 0.0;

    // One draw per passed half period. After a jump far beyond it (the first sample, or a
    // sudden rise in rate) the count starts again rather than drawing on every sample until
    // it has caught up.
    auto halfPeriodPassed = [this, half] {
        if (randomPhase < half)
            return false;
        randomPhase -= half;
        if (randomPhase >= half)
            randomPhase = 0.0;
        return true;
    };

    // The usual case - no offset - with the count kept in a register: it runs on every block,
    // whatever the waveform, so that the draws fall where they would had it been random all
    // along.
    if (! hasOffset)
    {
        const bool restarts = syncMode == noteRestart && triggers != nullptr;
        double count = randomPhase;
        for (unsigned i = 0; i < n; ++i)
        {
            if (restarts && triggers[i] > 0.0f)
                count = half;
            count += msPerSample;
            if (! (count < half))
            {
                count -= half;
                if (count >= half)
                    count = 0.0;
                randomValue = nextRandomValue = drawRandomLevel();
            }
            shape[i] = randomValue;
        }
        randomPhase = count;
        return;
    }

    for (unsigned i = 0; i < n; ++i)
    {
        if (syncMode == noteRestart && triggers != nullptr && triggers[i] > 0.0f)
            randomPhase = half;
        randomPhase += msPerSample;

        if (offset == 0.0 && randomValue != nextRandomValue)
        {
            randomValue = nextRandomValue = drawRandomLevel();
        }
        else if (offset > 0.0)
        {
            // The leading copy of a pair: it draws, and hands its level on after the offset.
            if (randomPhase >= offset * periodMs)
                nextRandomValue = randomValue;
            if (halfPeriodPassed())
                randomValue = drawRandomLevel();
        }
        else
        {
            // The trailing copy: it takes the waiting level once the offset has passed.
            if (randomPhase >= -offset * periodMs)
                randomValue = nextRandomValue;
            if (halfPeriodPassed())
                nextRandomValue = drawRandomLevel();
        }

        shape[i] = randomValue;
    }
}

void Lfo::makeRamp (float* out, unsigned n, const float* triggers)
{
    // Every value from the ramp's start and the samples since, so that it is the same however
    // the ramp is cut into calls; a note restarts the ramp at 0 on its sample.
    for (unsigned i = 0; i < n;)
    {
        unsigned end = n;
        if (syncMode == noteRestart && triggers != nullptr)
        {
            if (triggers[i] != 0.0f)
            {
                rampStart = 0.0;
                rampLength = 0;
            }
            for (end = i + 1; end < n && triggers[end] == 0.0f;)
                ++end;
        }
        rampPhasesFrom (rampStart, rampLength, increment, out + i, end - i);
        rampLength += end - i;
        i = end;
    }
}
