#pragma once

// Several oscillators that share one phasor, so they run at one frequency and phase; each
// still adds its own phase offset and shaper. The bank and the multitimbral oscillator differ
// only in how they combine the oscillators' outputs.
//
// Contract: prepare() and reset() reach every oscillator and the shared phasor; the channel
// index selects the running phase, so each unison copy and output channel keeps its own.

#include "engine/dsp/Oscillator.h"
#include "engine/dsp/Phasor.h"
#include "engine/dsp/VectorPrimitives.h"

#include <memory>
#include <vector>

namespace VorkalDSP
{
template <typename Parameters>
class OscillatorGroup : public MultiChannelProcessBlock<Parameters>
{
public:
    OscillatorGroup (std::vector<OscillatorSetup> oscillatorSetup, bool bandLimited)
        : setup (std::move (oscillatorSetup))
    {
        for (const auto& s : setup)
            oscillators.push_back (std::make_unique<Oscillator> (s.kind, s.shaperType, bandLimited));
        if (bandLimited)
            rows.reset (new int32_t[kMaxBlockSize]());
    }

    void prepare (int numChannels, double sampleRate) override
    {
        ProcessBlock::prepare (numChannels, sampleRate);
        for (auto& o : oscillators)
            o->prepare (numChannels, sampleRate);
        phasor.prepare (numChannels, sampleRate);
    }

    void reset() override
    {
        for (auto& o : oscillators)
            o->reset();
        phasor.reset();
    }

    std::size_t size() const noexcept { return oscillators.size(); }

    // Moves one channel on as process() would, without rendering (see Oscillator::advance).
    void advance (unsigned n, unsigned channel, const OscillatorParameters& p)
    {
        PhasorParameters phasorParameters;
        phasorParameters.frequency = p.frequency;
        phasor.advance (n, channel, phasorParameters);

        OscillatorParameters each = p;
        each.phaseSupplied = true;
        for (auto& o : oscillators)
            o->advance (n, channel, each);
    }

    // The shared phasor, for making the running phases of several channels, of this group and
    // others, at once for their next process() or advance() calls (Phasor::runAhead).
    Phasor& sharedPhasor() noexcept { return phasor; }

protected:
    // Runs the shared phasor for one channel into `phase`.
    void makePhase (float* phase, unsigned n, unsigned channel, const OscillatorParameters& p)
    {
        vec::copy (phasesFor (phase, n, channel, p), phase, n);
    }

    // Runs the shared phasor for one channel, into `phase` or, when they need nothing added,
    // leaving the phases made ahead where they are; returns where the phases are.
    const float* phasesFor (float* phase, unsigned n, unsigned channel, const OscillatorParameters& p)
    {
        PhasorParameters phasorParameters;
        phasorParameters.phaseModulation = p.phaseModulation;
        phasorParameters.frequency = p.frequency;
        return phasor.makePhases (phase, n, channel, phasorParameters);
    }

    // The parameters each oscillator gets: the shared phase, and the table rows of the shared
    // frequency worked out once for all of them.
    OscillatorParameters forEachOscillator (const OscillatorParameters& p, unsigned n)
    {
        OscillatorParameters each = p;
        each.phaseSupplied = true;
        if (rows != nullptr)
        {
            Oscillator::findTableRows (p.frequency, rows.get(), n);
            each.tableRows = rows.get();
        }
        return each;
    }

    const std::vector<OscillatorSetup> setup;
    std::vector<std::unique_ptr<Oscillator>> oscillators;
    Phasor phasor;
    std::unique_ptr<int32_t[]> rows; // band-limited groups only
};
} // namespace VorkalDSP
