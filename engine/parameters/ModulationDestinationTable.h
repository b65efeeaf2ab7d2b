#pragma once

// The destinations a modulation source can choose (mod wheel, pressure, slide, envelope, LFO).
//
// The three process-wide tables (destinationTable()) hold only the shared content: IDs, depths
// and ranges. Each parameter list copies them, so what the engine later resolves into the
// entries (target parameter, buffers) belongs to one plug-in instance and never to another.

#include "engine/parameters/ParameterCurves.h"

#include <cstdint>
#include <string>
#include <vector>

class ParameterBase;
class ParameterBufferList;

struct ModulationDestination
{
    bool active = true;
    uint64_t voiceSlot = 0;
    std::string id;
    float depth = 1.0f;
    bool noteDomain = false;
    bool bipolarSource = false;
    ParameterBufferList* bufferList = nullptr;
    float* buffer = nullptr;
    float minimum = 0.0f;
    float maximum = 1.0f;
    bool snapToValues = false;
    CurveFunction toPlain = nullptr;
    CurveFunction toNormalised = nullptr;
    bool frequencyDomain = false;
    ParameterBase* target = nullptr;
};

struct ModulationDestinationTable
{
    std::vector<ModulationDestination> entries;
    float pitchDepth = 0.12f;
    float gainDepth = 1.0f;

    void addDestination (std::string id, float depth = 1.0f, float minimum = 0.0f, float maximum = 1.0f);

    // Index of the first entry with this ID; 0 ("None") when there is none.
    int indexOf (const std::string& id) const;
};

// Table 0: the 22 base destinations (the LFO's). Tables 1 and 2: the base plus the LFO's own
// rate and amounts (envelope, and mod wheel / pressure / slide). Built once, thread-safely.
const ModulationDestinationTable& destinationTable (int number);

// A parameter that carries per-voice modulation buffers and live values.
struct ModulationDestinationEntry
{
    uint64_t parameterIndex;
    bool perVoice;
};

const std::vector<ModulationDestinationEntry>& modulationDestinations();
