/*
 * Turns frequencies into wrapped running phases, keeping one double phase per channel, and can
 * modulate and shape them. run() first tries a result that runAhead() made earlier for several
 * channels in one pass. Otherwise it integrates the block itself, restarting at PhaseSyncTracker
 * resets when sync is on. applyPhaseModulation() then adds the offset and modulation to those
 * phases. A runAhead() result holds only for the next call on that channel with the same frequency
 * buffer and length.
 */
#include "engine/dsp/Phasor.h"

#include "engine/dsp/PhaseWrap.h"
#include "engine/dsp/VectorFunctions.h"
#include "engine/dsp/VectorPrimitives.h"

#include <algorithm>
#include <cmath>

namespace
{
int sign (float x) noexcept { return (x > 0.0f) - (x < 0.0f); }

// Phases for so many channels are reserved up front that preparing for the voice's unison
// copies never allocates.
constexpr std::size_t reservedChannels = 16;
} // namespace

void PhaseSyncTracker::findResets (const float* s, unsigned n, float* r)
{
    vec::zero (r, n);
    if (n == 0)
        return;

    if (mode == positivePeaks)
    {
        // Taking the first maximum of the rest of the block again and again marks exactly the
        // samples that are at least as high as everything after them.
        float highestAfter = -INFINITY;
        // For example s = {0.2, 0.5, 0.3, 0.5} marks samples 1 and 3: scanning backwards, 0.5 at 3
        // beats -inf, 0.3 falls below 0.5, and 0.5 at 1 ties it.
        for (unsigned i = n; i-- > 0;)
        {
            if (s[i] >= highestAfter && s[i] > 0.0f)
                r[i] = 1.0f;
            highestAfter = std::max (highestAfter, s[i]);
        }
        return;
    }

    const float centre = centreInput != 0 ? 0.5f : 0.0f;
    float previous = s[0] - centre;
    // The first sample is judged against the last of the previous call, kept in lastValue, so a
    // crossing at a block boundary is still marked.
    if (lastValue < 0.0f && previous >= 0.0f)
        r[0] = 1.0f;
    for (unsigned i = 1; i < n; ++i)
    {
        const float x = s[i] - centre;
        if (sign (x) != sign (previous) && x >= 0.0f)
            r[i] = 1.0f;
        previous = x;
    }
    lastValue = previous;
}

PhasorBase::PhasorBase()
{
    shaper.type = Waveshaper::rational;
    shaper.positiveCurve = true;
    phases.reserve (reservedChannels);
    phases.resize ((std::size_t) numChannels, 0.0);
}

void PhasorBase::prepare (int newNumChannels, double newSampleRate)
{
    ProcessBlock::prepare (newNumChannels, newSampleRate);
    shaper.prepare (newNumChannels, newSampleRate);
    // Channels kept keep their phase; added ones start at 0, and a negative count leaves none.
    phases.resize ((std::size_t) std::max (0, newNumChannels), 0.0);
}

void PhasorBase::reset()
{
    shaper.reset();
    std::fill (phases.begin(), phases.end(), 0.0);
}

void PhasorBase::resetPhase (unsigned channel)
{
    if (channel < phases.size())
        phases[channel] = 0.0;
}

void PhasorBase::enableSync (bool shouldSync)
{
    syncEnabled = shouldSync;
}

const float* PhasorBase::applyPhaseModulation (const float* running, float* values, unsigned n, unsigned channel, const PhasorParameters& p)
{
    const float* own = p.phaseModulation != nullptr ? p.phaseModulation[channel] : nullptr;

    // The running phase arrives wrapped already (never -0), and wrapping it again would change
    // nothing: with nothing to add or shape, there is nothing to do.
    if (phaseOffset == 0.0f && p.sharedPhaseModulation == nullptr && own == nullptr && p.phaseShape == nullptr)
        return running;

    // A channel's own modulation alone (FM) is added and wrapped in one pass.
    if (phaseOffset == 0.0f && p.sharedPhaseModulation == nullptr && p.phaseShape == nullptr)
    {
        // Only own can be non-null here, since the first test failed with the other three absent.
        addAndWrapPhases (running, own, values, n);
        return values;
    }

    vec::copy (running, values, n);
    if (phaseOffset != 0.0f)
        vec::addConstant (values, phaseOffset, values, n);
    if (p.sharedPhaseModulation != nullptr)
        vec::add (values, p.sharedPhaseModulation, values, n);
    if (own != nullptr)
        vec::add (values, own, values, n);

    if (p.phaseShape != nullptr)
    {
        // The sum is wrapped first so the shaper gets each phase as a fraction; the last wrap
        // brings the result back to one either way.
        vec::wrapPhase (values, values, n);
        WaveshaperParameters drive;
        drive.drive.setBuffer (p.phaseShape);
        shaper.process (values, n, channel, drive);
    }

    vec::wrapPhase (values, values, n);
    return values;
}

template <bool writePhases>
double Phasor::integrate (float* values, unsigned n, double phase, const ModulatableValue& f) const
{
    const double rate = sampleRate;

    if (f.useBuffer && ! isConstant (f.buffer, n))
    {
        double sum = phase;
        integratePhases (&sum, &f.buffer, rate, writePhases ? &values : nullptr, 1, n);
        // integratePhases leaves the sum at sample n - 1, so one more step with the last frequency
        // gives the phase the next block starts from.
        return wrapPhase (sum + f.buffer[n - 1] / rate);
    }

    const double increment = f.at (0) / rate;
    if (writePhases)
        rampPhases (phase, increment, values, n);
    // For example phase 0.25 with a constant 1000 Hz at 48000 Hz over 48 samples steps by 1/48 and
    // ends at 1.25, wrapped to 0.25.
    return wrapPhase (phase + n * increment);
}

Phasor::Phasor()
{
    ahead.reserve (reservedChannels);
    ahead.resize (phases.size());
}

void Phasor::prepare (int newNumChannels, double newSampleRate)
{
    PhasorBase::prepare (newNumChannels, newSampleRate);
    ahead.assign (phases.size(), Ahead {});
}

void Phasor::reset()
{
    PhasorBase::reset();
    std::fill (ahead.begin(), ahead.end(), Ahead {});
}

void Phasor::resetPhase (unsigned channel)
{
    PhasorBase::resetPhase (channel);
    if (channel < ahead.size())
        ahead[channel] = Ahead {};
}

// Integrates the phases of many channels, possibly of several phasors, in shared passes at the
// first entry's sample rate. The stored phases are not moved here; each result waits in that
// phasor's ahead record until run() takes it.
void Phasor::runAhead (const ChannelAhead* channels, unsigned count, unsigned n, float* scratch)
{
    if (n == 0 || count == 0)
        return;

    // A handful at a time; a channel left alone in its handful gains nothing and is left to its
    // own call, as is one whose phasor restarts at a sync signal or runs at another rate.
    constexpr unsigned handful = 8;
    const double rate = channels[0].phasor->sampleRate;
    for (unsigned k = 0; k < count;)
    {
        const ChannelAhead* picked[handful];
        const float* f[handful];
        float* made[handful];
        double sums[handful];
        unsigned m = 0, writing = 0;
        for (; k < count && m < handful; ++k)
        {
            const ChannelAhead& c = channels[k];
            Phasor& phasor = *c.phasor;
            if (phasor.syncEnabled || phasor.sampleRate != rate || c.channel >= phasor.phases.size() || isConstant (c.frequency, n))
                continue;
            picked[m] = &c;
            f[m] = c.frequency;
            made[m] = c.phases;
            sums[m] = phasor.phases[c.channel];
            writing += c.phases != nullptr ? 1u : 0u;
            ++m;
        }
        // A handful that mixes writers and non-writers with no scratch buffer is skipped, as its
        // non-writers would have nowhere to write.
        if (m < 2 || (writing > 0 && writing < m && scratch == nullptr))
            continue;

        // Channels that need no phases but share a writing pass all write into scratch, whose
        // contents are then dropped.
        for (unsigned j = 0; j < m; ++j)
            if (made[j] == nullptr)
                made[j] = scratch;
        integratePhases (sums, f, rate, writing > 0 ? made : nullptr, m, n);
        for (unsigned j = 0; j < m; ++j)
        {
            const double end = wrapPhase (sums[j] + f[j][n - 1] / rate);
            // A non-finite end becomes 0, as in run().
            picked[j]->phasor->ahead[picked[j]->channel] = { f[j], picked[j]->phases, n, std::isfinite (end) ? end : 0.0, true };
        }
    }
}

bool Phasor::takeAhead (unsigned n, unsigned channel, const ModulatableValue& f, bool writesPhases, const float*& made)
{
    const Ahead a = ahead[channel];
    if (! a.made)
        return false;
    // The record is cleared whether or not it matches, so it never applies to any later block.
    ahead[channel] = Ahead {};
    // It holds only for the very frequency buffer and block length it was made from, with sync
    // still off, and with phases when the caller needs them.
    if (! f.useBuffer || f.buffer != a.frequency || n != a.length || syncEnabled || (writesPhases && a.phases == nullptr))
        return false;

    phases[channel] = a.end;
    made = a.phases;
    return true;
}

template <bool writePhases>
const float* Phasor::run (float* values, unsigned n, unsigned channel, const PhasorParameters& p)
{
    const auto& f = p.frequency;
    const float* made = nullptr;
    if (takeAhead (n, channel, f, writePhases, made))
        return made;

    // Sync resets apply only with a frequency buffer; a constant frequency always goes through
    // integrate().
    const double phase = f.useBuffer && syncEnabled ? integrateSynced<writePhases> (values, n, phases[channel], f.buffer, p.syncSignal)
                                                    : integrate<writePhases> (values, n, phases[channel], f);

    // A NaN frequency must not leave the phase NaN for good.
    phases[channel] = std::isfinite (phase) ? phase : 0.0;
    return values;
}

void Phasor::process (float* values, unsigned n, unsigned channel, const PhasorParameters& p)
{
    // makePhases may return a buffer other than values, so the result is copied in.
    vec::copy (makePhases (values, n, channel, p), values, n);
}

const float* Phasor::makePhases (float* values, unsigned n, unsigned channel, const PhasorParameters& p)
{
    // An empty block or a channel beyond the prepared ones leaves values untouched and the phase
    // where it was.
    if (n == 0 || channel >= phases.size())
        return values;

    return applyPhaseModulation (run<true> (values, n, channel, p), values, n, channel, p);
}

void Phasor::advance (unsigned n, unsigned channel, const PhasorParameters& p)
{
    // With writePhases false nothing is written, so the null buffer is never touched.
    if (n > 0 && channel < phases.size())
        run<false> (nullptr, n, channel, p);
}

template <bool writePhases>
double Phasor::integrateSynced (float* values, unsigned n, double phase, const float* f, const float* sync)
{
    if (sync != nullptr)
        syncTracker.findResets (sync, n, resets);
    else
        vec::zero (resets, n);

    // The sum restarts from 0 at the first sample when the sync input there is positive or marks a
    // reset; a reset at sample i likewise drops the step f[i - 1] / rate.
    double sum = (sync == nullptr || sync[0] > 0.0f || resets[0] != 0.0f) ? 0.0 : phase;
    if (writePhases)
        values[0] = toFloatPhase (wrapPhase (sum));
    for (unsigned i = 1; i < n; ++i)
    {
        sum = resets[i] != 0.0f ? 0.0 : sum + f[i - 1] / sampleRate;
        if (writePhases)
            values[i] = toFloatPhase (wrapPhase (sum));
    }
    // Like integrate(), this returns the phase the next block starts from.
    return wrapPhase (sum + f[n - 1] / sampleRate);
}
