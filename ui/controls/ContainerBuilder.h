#pragma once

// Makes the control block of one design record: given the primary parameter, the title, the
// container type code, the linked parameters, the labels and the colours, it creates the matching
// UIContainer, which the caller owns. Each kind decides which parameters it takes and of which
// kind (host Parameter or display-only ParameterUI), and what labels and colours mean for it.
//
// It never throws. A record the block cannot be made from gives null, with a debug assertion, and
// nothing is built: the editor skips it. Such records are: a code above 32; fewer linked
// parameters than the block reads (one for the crossover, XY, MIDI and filter pads, the phaser and
// the wavetable; two for the stop pad, the table waveshaper, the compressors and the composite
// panel; three for the envelope; six for the multiband compressor; eight for the sample view); a
// waveform knob without its label; sequencers of fewer than sixteen parameters; a double filter
// whose two filters do not both get a frequency and a resonance; a waveshaper curve with exactly
// one linked parameter; a bend curve with more than two. A parameter of the wrong kind is passed
// on as null, and the block stays inert where it would need it.

#include "ui/controls/ContainerType.h"
#include "ui/controls/UIContainer.h"
#include "ui/views/FilterParameterSet.h"

#include <string>
#include <utility>
#include <vector>

class ContainerBuilder
{
public:
    virtual ~ContainerBuilder() = default;

    virtual UIContainer* build (ParameterBase* primary, std::string title, uint32_t type, std::vector<ParameterBase*> linked,
                                std::vector<std::string> labels, std::vector<int> colours);

    // The two filters of a double filter (the first a low-pass, the second a high-pass), formed
    // from the parameters in order by unit: hertz are frequencies, decibels whose ID contains
    // "Res" resonances, other decibels gains, on/off parameters the switches; other units and
    // nulls are skipped. The first of each kind goes to the first filter, every later one to the
    // second (a third replaces the second).
    static std::pair<FilterParameterSet, FilterParameterSet> filterSets (const std::vector<Parameter*>& parameters);
};
