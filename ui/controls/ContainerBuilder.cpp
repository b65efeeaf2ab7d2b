#include "ui/controls/ContainerBuilder.h"

#include "engine/parameters/Parameter.h"
#include "ui/controls/ADSRContainer.h"
#include "ui/controls/BitFlagsGroupContainer.h"
#include "ui/controls/DropdownListContainer.h"
#include "ui/controls/FilterContainer.h"
#include "ui/controls/HalvardXYControlContainer.h"
#include "ui/controls/KnobContainer.h"
#include "ui/controls/LEDContainer.h"
#include "ui/controls/OnOffGroupContainer.h"
#include "ui/controls/PeakMeterContainer.h"
#include "ui/controls/RadioContainer.h"
#include "ui/controls/SimpleButtonContainer.h"
#include "ui/controls/WaveformKnobContainer.h"
#include "ui/controls/XYMidiContainer.h"

namespace
{
Parameter* asP (ParameterBase* p) { return dynamic_cast<Parameter*> (p); }
ParameterUI* asU (ParameterBase* p) { return dynamic_cast<ParameterUI*> (p); }

std::vector<Parameter*> allAsP (ParameterBase* primary, const std::vector<ParameterBase*>& linked)
{
    std::vector<Parameter*> list { asP (primary) };
    for (auto* p : linked)
        list.push_back (asP (p));
    return list;
}

// A record the block cannot be built from: a fault of the design description.
UIContainer* refuse()
{
    jassertfalse;
    return nullptr;
}
} // namespace

UIContainer* ContainerBuilder::build (ParameterBase* primary, std::string title, uint32_t type, std::vector<ParameterBase*> linked,
                                      std::vector<std::string> labels, std::vector<int> colours)
{
    const auto linkedAt = [&linked] (std::size_t i) { return linked[i]; };

    switch ((ContainerType) type)
    {
        case ContainerType::Slider:
            return new SliderContainer (asP (primary), title, labels);

        case ContainerType::Knob:
            if (! linked.empty())
                return new KnobContainer (asP (primary), title, labels, asU (linkedAt (0)));
            return new KnobContainer (asP (primary), title, labels);

        case ContainerType::WaveformKnob:
            if (labels.empty())
                return refuse();
            return new WaveformKnobContainer (asP (primary), title, labels[0]);

        case ContainerType::OnOff:
            return new OnOffContainer (asP (primary), title, labels);

        case ContainerType::OnOffGroup:
            return new OnOffGroupContainer (allAsP (primary, linked), title, labels);

        case ContainerType::BitFlagsGroup:
            return new BitFlagsGroupContainer (asP (primary), title, labels);

        case ContainerType::SimpleButton:
            return new SimpleButtonContainer (asP (primary), title);

        case ContainerType::XYControl:
            if (linked.empty())
                return refuse();
            return new XYControlContainer<XYControlView> (asP (primary), asP (linkedAt (0)), title);

        case ContainerType::HalvardXYControl:
            if (linked.size() < 2)
                return refuse();
            return new HalvardXYControlContainer (asP (primary), asP (linkedAt (0)), asP (linkedAt (1)), title);

        case ContainerType::XYMidi:
            if (linked.empty())
                return refuse();
            return new XYMidiContainer (asP (primary), asP (linkedAt (0)), linked.size() >= 2 ? asP (linkedAt (1)) : nullptr, title);

        case ContainerType::Filter:
            if (linked.empty())
                return refuse();
            return new FilterContainer (asP (primary), asP (linkedAt (0)), title);

        case ContainerType::Radio:
            return new RadioContainer (asP (primary), title, labels);

        case ContainerType::PeakMeter:
            return new PeakMeterContainer (asU (primary), title);

        case ContainerType::LED:
            return new LEDContainer (asU (primary), title);

        case ContainerType::DropdownList:
            return new DropdownListContainer (primary, title, labels, colours);

        case ContainerType::ADSR:
        {
            if (linked.size() < 3)
                return refuse();
            std::vector<ParameterBase*> envelope;
            for (auto* p : linked)
                envelope.push_back (asP (p));
            return new ADSRContainer (asP (primary), envelope, title);
        }

        default:
            // The library's further blocks are made elsewhere; codes above 32 are no container.
            return type > (uint32_t) ContainerType::SampleView ? refuse() : nullptr;
    }
}
