#include "engine/dsp/OscillatorBank.h"

#include "engine/dsp/VectorPrimitives.h"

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
    vec::zero (out, n);
    if (n == 0)
        return;

    makePhase (phase, n, channel, parameters);

    OscillatorParameters each = parameters;
    each.phaseSupplied = true;

    for (std::size_t k = 0; k < oscillators.size(); ++k)
    {
        vec::copy (phase, scratch, n);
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
