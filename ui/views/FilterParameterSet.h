#pragma once

// The parameters of one filter as a double filter display shows it: frequency and resonance
// always, a gain and an on/off state when the filter has them (null otherwise).

class Parameter;

struct FilterParameterSet
{
    Parameter* frequency = nullptr;
    Parameter* resonance = nullptr;
    Parameter* gain = nullptr;
    Parameter* state = nullptr;
};
