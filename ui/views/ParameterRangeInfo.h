#pragma once

// The plain range of one parameter and its ID, as a view maps positions to values and back.
// Made and owned by the control that owns the view.

#include "engine/parameters/Parameter.h"

#include <string>

struct ParameterRangeInfo
{
    float start = 0.0f;
    float end = 1.0f;
    std::string paramID;

    static ParameterRangeInfo of (const Parameter& parameter)
    {
        return { parameter.minimum, parameter.maximum, parameter.id };
    }
};
