#pragma once

// Told when a curve-sequencer step has a new value (0..1) or shape, so that the owner can make
// the previous step's segment end where this one begins.
class CurveSequencerStepDelegate
{
public:
    virtual ~CurveSequencerStepDelegate() = default;
    virtual void stepValueChanged (int index, float value) = 0;
};
