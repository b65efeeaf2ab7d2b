/*
 * Turns one design record into a new container: a primary parameter, a type code, linked
 * parameters, labels and colours. build switches on the type, checks the linked count each
 * container needs and casts the parameters to the kinds it takes. It returns the container, or
 * nullptr through refuse when the record does not fit. filterSets sorts a parameter list by unit
 * into two filters' sets for the double filter.
 */
#include "ui/controls/ContainerBuilder.h"

#include "engine/parameters/Parameter.h"
#include "ui/controls/ADSRContainer.h"
#include "ui/controls/BitFlagsGroupContainer.h"
#include "ui/controls/CompressorViewContainer.h"
#include "ui/controls/CurveSequencerContainer.h"
#include "ui/controls/DoubleCompressorViewContainer.h"
#include "ui/controls/DoubleFilterContainer.h"
#include "ui/controls/DoubleSliderContainer.h"
#include "ui/controls/DropdownListContainer.h"
#include "ui/controls/FilterContainer.h"
#include "ui/controls/HalvardXYControlContainer.h"
#include "ui/controls/KnobContainer.h"
#include "ui/controls/LEDContainer.h"
#include "ui/controls/MultiOscilloscopeContainer.h"
#include "ui/controls/MultibandCompressorContainer.h"
#include "ui/controls/OnOffGroupContainer.h"
#include "ui/controls/OstrelContainer.h"
#include "ui/controls/PeakMeterContainer.h"
#include "ui/controls/PhaserViewContainer.h"
#include "ui/controls/PlovexaViewContainer.h"
#include "ui/controls/QuintelViewContainer.h"
#include "ui/controls/RadioContainer.h"
#include "ui/controls/SampleViewContainer.h"
#include "ui/controls/SimpleButtonContainer.h"
#include "ui/controls/SimpleCurveContainer.h"
#include "ui/controls/StepSequencerContainer.h"
#include "ui/controls/TableWaveshaperViewContainer.h"
#include "ui/controls/WaveformKnobContainer.h"
#include "ui/controls/WaveshaperViewContainer.h"
#include "ui/controls/WavetableViewContainer.h"
#include "ui/controls/XYMidiContainer.h"

#include <algorithm>

namespace
{
// Each cast gives nullptr for a parameter of the other kind, and the containers receive that
// nullptr.
Parameter* asP (ParameterBase* p) { return dynamic_cast<Parameter*> (p); }
ParameterUI* asU (ParameterBase* p) { return dynamic_cast<ParameterUI*> (p); }

// The primary first, then the linked parameters in order, each cast with asP.
std::vector<Parameter*> allAsP (ParameterBase* primary, const std::vector<ParameterBase*>& linked)
{
    std::vector<Parameter*> list { asP (primary) };
    for (auto* p : linked)
        list.push_back (asP (p));
    return list;
}

// The linked parameters alone, without the primary.
std::vector<Parameter*> linkedAsP (const std::vector<ParameterBase*>& linked)
{
    std::vector<Parameter*> list;
    for (auto* p : linked)
        list.push_back (asP (p));
    return list;
}

// A record the block cannot be built from: a fault of the design description.
UIContainer* refuse()
{
    // Stops in debug builds; release builds just get no container.
    jassertfalse;
    return nullptr;
}
} // namespace

std::pair<FilterParameterSet, FilterParameterSet> ContainerBuilder::filterSets (const std::vector<Parameter*>& parameters)
{
    FilterParameterSet sets[2];
    bool taken[4] = {}; // frequency, resonance, gain, on/off: the first of each went to the first set

    for (auto* p : parameters)
    {
        if (p == nullptr)
            continue;

        // Role by unit: on/off is 3 and hertz is 0. Decibels with "Res" in the id is 1
        // (resonance), and other decibels are 2 (gain). Any other unit is skipped.
        int role;
        if (p->unit == unitOnOff)
            role = 3;
        else if (p->unit == unitHertz)
            role = 0;
        else if (p->unit == unitDecibels)
            role = p->id.find ("Res") != std::string::npos ? 1 : 2;
        else
            continue;

        // The first parameter of a role fills the first set and every later one the second: Hz,
        // Res, Hz, Res gives each filter a frequency and a resonance.
        auto& set = sets[taken[role] ? 1 : 0];
        Parameter** slots[] = { &set.frequency, &set.resonance, &set.gain, &set.state };
        *slots[role] = p; // a third of a kind replaces the second
        taken[role] = true;
    }
    return { sets[0], sets[1] };
}

// Labels and colours go only to the containers that take them.
UIContainer* ContainerBuilder::build (ParameterBase* primary, std::string title, uint32_t type, std::vector<ParameterBase*> linked,
                                      std::vector<std::string> labels, std::vector<int> colours)
{
    // Indexes without a bounds check; every case that uses it checks the linked count first.
    const auto linkedAt = [&linked] (std::size_t i) { return linked[i]; };

    switch ((ContainerType) type)
    {
        case ContainerType::Slider:
            return new SliderContainer (asP (primary), title, labels);

        case ContainerType::Knob:
            // A linked parameter here is a display value, so it is cast with asU.
            if (! linked.empty())
                return new KnobContainer (asP (primary), title, labels, asU (linkedAt (0)));
            return new KnobContainer (asP (primary), title, labels);

        case ContainerType::WaveformKnob:
            // The waveform knob takes only the first label, so a record without labels is refused.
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
            // Only the first linked parameter is used; any further ones are ignored.
            return new XYControlContainer<XYControlView> (asP (primary), asP (linkedAt (0)), title);

        case ContainerType::HalvardXYControl:
            if (linked.size() < 2)
                return refuse();
            return new HalvardXYControlContainer (asP (primary), asP (linkedAt (0)), asP (linkedAt (1)), title);

        case ContainerType::XYMidi:
            if (linked.empty())
                return refuse();
            // The second linked parameter is optional and is passed as nullptr when absent.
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
            // The dropdown takes the primary uncast, so a parameter of either kind passes.
            return new DropdownListContainer (primary, title, labels, colours);

        case ContainerType::ADSR:
        {
            if (linked.size() < 3)
                return refuse();
            // Linked entries that are not Parameters become nullptr. With the primary, this gives
            // the at least four entries that ADSRContainer expects.
            std::vector<ParameterBase*> envelope;
            for (auto* p : linked)
                envelope.push_back (asP (p));
            return new ADSRContainer (asP (primary), envelope, title);
        }

        case ContainerType::DoubleSlider:
            if (linked.empty())
                return refuse();
            return new DoubleSliderContainer (asP (primary), asP (linkedAt (0)), title, colours);

        case ContainerType::DoubleFilter:
        {
            // Each filter needs its frequency and resonance; gain and on/off are optional.
            const auto [first, second] = filterSets (allAsP (primary, linked));
            // A list with only one frequency or one resonance leaves the second set incomplete,
            // and the record is refused.
            if (first.frequency == nullptr || first.resonance == nullptr || second.frequency == nullptr || second.resonance == nullptr)
                return refuse();
            return new DoubleFilterContainer (first, second, title);
        }

        case ContainerType::MultiOscilloscope:
            return new MultiOscilloscopeContainer (asU (primary), title);

        case ContainerType::PlovexaView:
            return new PlovexaViewContainer (asU (primary), title);

        case ContainerType::StepSequencer:
        case ContainerType::CurveSequencer:
        {
            // Sixteen steps, each with its own parameter.
            if (linked.size() + 1 < 16)
                return refuse();
            if ((ContainerType) type == ContainerType::StepSequencer)
                return new StepSequencerContainer (asP (primary), linkedAsP (linked), title);
            return new CurveSequencerContainer (asP (primary), linkedAsP (linked), title);
        }

        case ContainerType::WaveshaperView:
            // The curve edits two parameters, or none.
            if (linked.size() == 1)
                return refuse();
            if (linked.empty())
                return new WaveshaperViewContainer (asP (primary), title);
            return new WaveshaperViewContainer (asP (primary), title, asP (linkedAt (0)), asP (linkedAt (1)));

        case ContainerType::PhaserView:
            if (linked.empty())
                return refuse();
            return new PhaserViewContainer (asP (primary), asP (linkedAt (0)), title);

        case ContainerType::Ostrel:
            // Gets the primary and all linked parameters as one list.
            if (linked.size() < 2)
                return refuse();
            return new OstrelContainer (allAsP (primary, linked), title);

        case ContainerType::QuintelView:
            return new QuintelViewContainer (asU (primary), title);

        case ContainerType::WavetableView:
            if (linked.empty())
                return refuse();
            return new WavetableViewContainer (asP (primary), asP (linkedAt (0)), title);

        case ContainerType::TableWaveshaperView:
            if (linked.size() < 2)
                return refuse();
            return new TableWaveshaperViewContainer (asP (primary), asP (linkedAt (0)), asP (linkedAt (1)), title);

        case ContainerType::SimpleCurve:
            // The curve alone, with live markers, or with markers and a unipolar/bipolar switch.
            if (linked.size() > 2)
                return refuse();
            // Missing entries become nullptr: the first linked parameter is a display value, the
            // second an ordinary parameter.
            return new SimpleCurveContainer (asP (primary), title, linked.size() >= 1 ? asU (linkedAt (0)) : nullptr,
                                             linked.size() >= 2 ? asP (linkedAt (1)) : nullptr);

        case ContainerType::CompressorView:
            if (linked.size() < 2)
                return refuse();
            // The primary is the display value whose live block draws the curve; the two linked
            // parameters are the ones its drag edits.
            return new CompressorViewContainer (asU (primary), asP (linkedAt (0)), asP (linkedAt (1)), title);

        case ContainerType::MultibandCompressor:
            // Two thresholds for each of the three bands at least.
            if (linked.size() < 6)
                return refuse();
            // The primary is the display value; the linked parameters go on as one list.
            return new MultibandCompressorContainer (asU (primary), linkedAsP (linked), title);

        case ContainerType::DoubleCompressorView:
            if (linked.size() < 2)
                return refuse();
            return new DoubleCompressorViewContainer (asU (primary), asP (linkedAt (0)), asP (linkedAt (1)), title);

        case ContainerType::SampleView:
            // The linked count must reach the container's own role count.
            if (linked.size() < SampleViewContainer::roleCount)
                return refuse();
            return new SampleViewContainer (asU (primary), linkedAsP (linked), title);

        default:
            // Codes above 32 are no container.
            return refuse();
    }
}
