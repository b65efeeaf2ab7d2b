#pragma once

// One routing of a modulation source to a destination of a destination table. The routing adds
// source x amount x depth to the destination's buffer for the block, in the destination's own
// domain (linear, normalised curve, frequency or value list), and clamps the result to its range.
//
// Contract: apply() runs on the audio thread over one block; the destination buffer is the
// voice's own copy of the parameter (or its pitch buffer), remade by the kernel every block, so
// modulation never accumulates from block to block. Two slots on one destination add up.

#include "engine/parameters/ModulationDestinationTable.h"

#include <cstdint>

// Modulation depth of a full source at amount 100 % relative to a destination's whole range.
constexpr float kModulationDepthFactor = 0.01f;

struct ModulationSlot
{
    int32_t destination = 0;       // index into the slot's table; 0 is "None"
    const float* amount = nullptr; // percent -100..100, the amount parameter's buffer this block
    bool usesBuffer = true;

    // Adds the slot's modulation over n samples. scratch is a work buffer of at least n floats.
    static void apply (const ModulationSlot& slot, uint64_t n, const float* source, float* scratch,
                       ModulationDestinationTable& table, bool centreRequested, float scale);
};
