/*
 * Builds the patches the benchmarks play. The default patch only holds one note. The heavy patch
 * sets many plain parameter values, looking up list values and modulation routes by their
 * displayed text or destination id instead of fixed numbers, and starts a chord with controllers.
 * automation turns a block number into a host-normalised cutoff value, for that patch only.
 */
#include "BenchPatches.h"

#include "engine/parameters/ModulationDestinationTable.h"
#include "engine/parameters/NimboParameterList.h"

#include <cmath>
#include <stdexcept>
#include <string>

namespace P = ParameterIndex;

namespace
{
// The value of a list parameter whose text reads `text`.
float valueWithText (const ParameterList& parameters, int32_t index, const std::string& text)
{
    // Scans every whole value from minimum to maximum and returns the first whose text matches;
    // throws naming the parameter when none does.
    const Parameter& p = *parameters.getParameter (index);
    for (int v = (int) p.minimum; v <= (int) p.maximum; ++v)
        if (p.getText ((float) v) == text)
            return (float) v;
    throw std::runtime_error (p.id + " has no value " + text);
}

// Tables: 0 the LFO's, 1 the envelope's, 2 the controllers'.
float destination (int table, const char* id)
{
    return (float) destinationTable (table).indexOf (id);
}
} // namespace

bool BenchPatch::automation (uint64_t block, std::size_t blockSize, double rate, BenchAutomation& change) const
{
    // Leaves change untouched when false, so callers must only read it after a true result.
    if (! automatesCutoff)
        return false;

    // Block time in seconds: with blockSize 480 at 48000 Hz, block 50 starts at 0.5 s.
    const double seconds = (double) block * (double) blockSize / rate;
    // A 2 s period: at 0.5 s this is sin(pi/2) = 1, giving 0.6 + 0.3 = 0.9; the range is 0.3 ..
    // 0.9.
    const double sweep = std::sin (6.283185307179586 * seconds / 2.0);
    change = { P::FilterCutoff, (float) (0.6 + 0.3 * sweep) };
    return true;
}

namespace BenchPatches
{
BenchPatch defaultPatch()
{
    BenchPatch patch;
    patch.start = { { 0x90, 57, 100 } };
    return patch;
}

BenchPatch heavyPatch (const ParameterList& parameters)
{
    BenchPatch patch;
    patch.settings = {
        { P::UnisonVoiceCount, 7.0f }, { P::UnisonTarget, 0.0f },
        { P::Osc1SquareGain, 0.0f }, { P::Osc1TriangleGain, 0.0f }, { P::Osc1SawtoothGain, 0.0f }, { P::Osc1NoiseGain, 0.0f },
        { P::Osc2Gain, 0.0f }, { P::Osc2Waveform, 0.5f }, { P::FmAmount, 100.0f },
        { P::FilterState, 1.0f }, { P::DoubleFilter, 1.0f }, { P::PreFilterDrive, 12.0f },
        { P::LfoDestination1, destination (0, "FilterCutoff") }, { P::LfoAmount1, 50.0f },
        { P::LfoDestination2, destination (0, "Osc2Waveform") }, { P::LfoAmount2, 50.0f },
        { P::EnvelopeDestination1, destination (1, "FilterCutoff") }, { P::EnvelopeAmount1, 50.0f },
        { P::EnvelopeDestination2, destination (1, "FmAmount") }, { P::EnvelopeAmount2, 50.0f },
        { P::ModWheelDestination1, destination (2, "VibratoAmount") }, { P::ModWheelAmount1, 50.0f },
        { P::ModWheelDestination2, destination (2, "Osc1PulseWidth") }, { P::ModWheelAmount2, 50.0f },
        { P::PressureDestination1, destination (2, "Pitch") }, { P::PressureAmount1, 50.0f },
        { P::PressureDestination2, destination (2, "UnisonDetune") }, { P::PressureAmount2, 50.0f },
        { P::SlideDestination1, destination (2, "FilterResonance") }, { P::SlideAmount1, 50.0f },
        { P::SlideDestination2, destination (2, "Osc2Fine") }, { P::SlideAmount2, 50.0f },
        { P::LfoSyncMode, 1.0f },
        { P::ArpeggiatorState, 1.0f }, { P::ArpeggiatorSyncMode, 1.0f },
        { P::ArpeggiatorSyncRate, valueWithText (parameters, P::ArpeggiatorSyncRate, "1/64") },
        { P::ArpeggiatorOctaveRange, 5.0f },
    };
    // Note-ons 60 64 67, controller 1 at 64, channel pressure 64 (a two-byte message, so its last
    // byte is dropped), controller 74 at 64.
    patch.start = { { 0x90, 60, 100 }, { 0x90, 64, 100 }, { 0x90, 67, 100 },
                    { 0xB0, 1, 64 }, { 0xD0, 64, 0 }, { 0xB0, 74, 64 } };
    patch.automatesCutoff = true;
    return patch;
}
} // namespace BenchPatches
