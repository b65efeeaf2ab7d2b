/*
 * Builds the three shared destination tables and the list of per-voice modulation parameters. An
 * entry's position in its table is the number a destination-choice parameter stores.
 * makeExtendedTable appends four LFO destinations to the base list. destinationTable hands out one
 * of three function-local statics, each built on first use.
 */
#include "engine/parameters/ModulationDestinationTable.h"

#include <algorithm>

void ModulationDestinationTable::addDestination (std::string id, float depth, float minimum, float maximum)
{
    ModulationDestination d;
    d.id = std::move (id);
    d.depth = depth;
    d.minimum = minimum;
    d.maximum = maximum;
    entries.push_back (std::move (d));
}

int ModulationDestinationTable::indexOf (const std::string& id) const
{
    const auto it = std::find_if (entries.begin(), entries.end(), [&] (const auto& e) { return e.id == id; });
    // Unknown IDs give 0, the "None" entry that makeBaseTable adds first.
    return it == entries.end() ? 0 : (int) (it - entries.begin());
}

namespace
{
ModulationDestinationTable makeBaseTable()
{
    ModulationDestinationTable t;
    const float gain = t.gainDepth;

    t.addDestination ("None");
    t.addDestination ("Volume");
    // Pitch takes the table's pitchDepth and a range of 0 to 1000; the gain rows below take
    // gainDepth.
    t.addDestination ("Pitch", t.pitchDepth, 0.0f, 1000.0f);
    t.addDestination ("VibratoAmount");
    t.addDestination ("UnisonDetune");
    t.addDestination ("Osc1SquareGain", gain);
    t.addDestination ("Osc1TriangleGain", gain);
    t.addDestination ("Osc1SawtoothGain", gain);
    t.addDestination ("Osc1NoiseGain", gain);
    t.addDestination ("Osc1PulseWidth");
    t.addDestination ("Osc1Octave");
    t.addDestination ("Osc1Fine");
    t.addDestination ("Osc2Waveform");
    t.addDestination ("Osc2Gain", gain);
    t.addDestination ("Osc2Octave");
    t.addDestination ("Osc2Fine");
    t.addDestination ("FmWaveform");
    t.addDestination ("FmAmount");
    t.addDestination ("FmOctave");
    t.addDestination ("PreFilterDrive");
    t.addDestination ("FilterCutoff");
    t.addDestination ("FilterResonance");
    return t;
}

ModulationDestinationTable makeExtendedTable()
{
    auto t = makeBaseTable();
    // These are appended after the base entries, so indices 0 to 21 mean the same destination in
    // all three tables, and the new ones take 22 to 25.
    for (const char* id : { "LfoSyncRate", "LfoFreeRate", "LfoAmount1", "LfoAmount2" })
        t.addDestination (id);
    return t;
}
} // namespace

const ModulationDestinationTable& destinationTable (int number)
{
    // Function-local statics: created on first use, thread-safely, and kept until unload.
    static const ModulationDestinationTable base = makeBaseTable();
    static const ModulationDestinationTable envelope = makeExtendedTable();
    // Same content as envelope, but a separate object.
    static const ModulationDestinationTable controllers = makeExtendedTable();

    switch (number)
    {
        case 1: return envelope;
        case 2: return controllers;
        // Any other number, negative ones included, gives the base table.
        default: return base;
    }
}

const std::vector<ModulationDestinationEntry>& modulationDestinations()
{
    static const std::vector<ModulationDestinationEntry> list = [] {
        std::vector<ModulationDestinationEntry> l;
        // Built once on first call; each listed parameter index is marked per-voice.
        for (uint64_t index : { 0, 7, 9, 32, 33, 31, 34, 37, 35, 36, 38, 41, 39, 40, 42, 45, 43, 61, 63, 64, 68, 69, 74, 76 })
            l.push_back ({ index, true });
        return l;
    }();
    return list;
}
