#pragma once

// A knob whose centre shows a waveform that morphs through the shapes its value selects
// (container type 3) instead of a value text. `waveformKind` is the design's label, for example
// "waveform|sin|tri|saw|sqr|duty".

#include "ui/controls/KnobContainer.h"

class WaveformKnobContainer : public KnobContainer
{
public:
    WaveformKnobContainer (Parameter* parameter, std::string title, std::string waveformKind);
};
