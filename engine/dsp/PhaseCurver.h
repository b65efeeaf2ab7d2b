#pragma once

// Bends a phase ramp at a pivot q: the curve runs from (0, 0) through (q, 1 - q) to (1, 1), so
// a square read from the bent phase changes its pulse width; q = 0.5 leaves the phase alone.
//
// Contract: process() reshapes n phases in place. The pivot is clamped to 0.01..0.99; a pivot
// buffer whose samples are all equal is treated as a constant.

#include "engine/dsp/ProcessBlock.h"

struct PhaseCurverParameters
{
    ModulatableValue pivot; // 0..1
};

class PhaseCurver : public MonoProcessBlock<PhaseCurverParameters>
{
public:
    void process (float* phases, unsigned numSamples, const PhaseCurverParameters& parameters) override;

    static float curve (float phase, float pivot) noexcept;
};
