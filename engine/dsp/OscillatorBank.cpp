/*
 * Renders one channel of a group of oscillators that share one phasor, and sums them into `out`.
 * The shared phase is made once per call and read by every oscillator. With linear factors,
 * neighbouring heard plain-table oscillators are mixed two at a time and the others mix themselves
 * in. With decibel gains, each oscillator renders into scratch, is scaled and is added.
 * Oscillators left out, or all of them, only advance, so their state keeps step.
 */
#include "engine/dsp/OscillatorBank.h"

#include "engine/dsp/VectorPrimitives.h"
#include "engine/dsp/WaveformTables.h"

namespace VorkalDSP
{
OscillatorBank::OscillatorBank (std::vector<OscillatorSetup> setup)
    : OscillatorGroup (std::move (setup), true)
{
}

void OscillatorBank::prepare (int newNumChannels, double newSampleRate)
{
    OscillatorGroup::prepare (newNumChannels, newSampleRate);
    gain.prepare (newNumChannels, newSampleRate);
}

void OscillatorBank::process (float* out, unsigned n, unsigned channel, const OscillatorBankParameters& parameters)
{
    // Every path below adds into out, so it starts at silence; a call with every oscillator left
    // out returns it silent.
    vec::zero (out, n);
    if (n == 0)
        return;

    const auto leftOut = [&parameters] (std::size_t k) { return parameters.factors != nullptr && parameters.factors[k] == nullptr; };

    bool anyRendered = false;
    for (std::size_t k = 0; k < oscillators.size(); ++k)
        anyRendered = anyRendered || ! leftOut (k);
    if (! anyRendered)
    {
        advance (n, channel, parameters);
        return;
    }

    // The oscillators only read the shared phase, so it can stay where the phasor made it.
    const float* shared = phasesFor (phase, n, channel, parameters);

    const OscillatorParameters each = forEachOscillator (parameters, n);

    for (std::size_t k = 0; k < oscillators.size(); ++k)
    {
        if (leftOut (k))
        {
            oscillators[k]->advance (n, channel, each);
            continue;
        }

        if (parameters.factors != nullptr)
        {
            // Two plain table reads in a row, both heard, share the work of locating the phase.
            const float* pair[] = { oscillators[k]->plainTable(), k + 1 < oscillators.size() ? oscillators[k + 1]->plainTable() : nullptr };
            // leftOut (k + 1) is reached only when pair[1] exists, so it never reads past the last
            // factor; with plain tables at 0 and 1 both heard, they mix as one and the loop goes
            // on at 2.
            if (pair[0] != nullptr && pair[1] != nullptr && ! leftOut (k + 1))
            {
                WaveformTables::mixBlock (pair, parameters.factors + k, 2, each.tableRows, shared, out, n);
                ++k;
            }
            else
                oscillators[k]->mixInto (shared, scratch, parameters.factors[k], out, n, channel, each);
            continue;
        }

        // The oscillator works on a copy, since shared may be the phasor's own buffer and must
        // reach the next oscillator unchanged.
        vec::copy (shared, scratch, n);
        oscillators[k]->process (scratch, n, channel, each);

        if (parameters.gains != nullptr && parameters.gains[k] != nullptr)
        {
            GainParameters g;
            g.gain.setBuffer (parameters.gains[k]);
            gain.process (scratch, n, g);
        }

        vec::add (out, scratch, out, n);
    }
}
} // namespace VorkalDSP
