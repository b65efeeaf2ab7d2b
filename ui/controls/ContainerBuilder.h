#pragma once

// Makes the control block of one design record: given the primary parameter, the title, the
// container type code, the linked parameters, the labels and the colours, it creates the matching
// UIContainer, which the caller owns. Each kind decides which parameters it takes and of which
// kind (host Parameter or display-only ParameterUI), and what labels and colours mean for it.
//
// It never throws. A record the block cannot be made from (too few linked parameters, a waveform
// knob without its label, an envelope of fewer than four parameters, a code above 32) gives null,
// with a debug assertion, and nothing is built: the editor skips it. The library's further kinds
// (double slider and filter, sequencers, curves, panels, compressors, displays) give null here.

#include "ui/controls/ContainerType.h"
#include "ui/controls/UIContainer.h"

#include <string>
#include <vector>

class ContainerBuilder
{
public:
    virtual ~ContainerBuilder() = default;

    virtual UIContainer* build (ParameterBase* primary, std::string title, uint32_t type, std::vector<ParameterBase*> linked,
                                std::vector<std::string> labels, std::vector<int> colours);
};
