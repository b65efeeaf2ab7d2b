/*
 * Finishes the editor that the base class builds from NimboDesign and ContainerBuilder: once the
 * containers exist, customise() looks each one up by parameter index, changes its look, and
 * connects the filter pad to FilterType and DoubleFilter. Changes to those two reach the pad along
 * two paths. One is this class's parameterChanged override; the other is filterSettingsListener,
 * registered on the parameter state. Both end in showFilterSetting, which does nothing while
 * filterView is null. The destructor unregisters the listener only in the case where customise()
 * registered it.
 */
#include "ui/editor/NimboEditor.h"

#include "ui/controls/ContainerBuilder.h"
#include "ui/controls/DropdownListContainer.h"
#include "ui/controls/FilterContainer.h"
#include "ui/controls/OnOffContainer.h"
#include "ui/controls/PeakMeterContainer.h"
#include "ui/controls/RadioContainer.h"
#include "ui/editor/NimboDesign.h"
#include "ui/graphics/IconPath.h"

#include "engine/parameters/NimboParameterList.h"

#include <cmath>

namespace P = ParameterIndex;

NimboEditor::NimboEditor (NimboProcessor& processorToUse)
    : InstrumentEditor (processorToUse, new NimboDesign(), new ContainerBuilder())
{
    // This runs after the base constructor has made the containers, so every lookup by parameter
    // index below can find its control.
    customise();
}

NimboEditor::~NimboEditor()
{
    // filterView is set only when the pad was found, and that is also the only case in which the
    // listener was added, so a null here means there is nothing to remove.
    if (filterView == nullptr)
        return;
    for (const int index : { P::FilterType, P::DoubleFilter })
        processor->parameters.removeParameterListener (parameterId (index), &filterSettingsListener);
}

template <typename Container>
Container* NimboEditor::container (int index) const
{
    // The result is null both when no container exists for the index and when the container is of
    // another type, so each guarded customisation below is skipped for such a control.
    const auto found = containers.find (index);
    return found != containers.end() ? dynamic_cast<Container*> (found->second.get()) : nullptr;
}

int NimboEditor::filterTypeFor (float value) noexcept
{
    // Rounds to the nearest whole number first: 2.4 gives 2, 2.6 gives 3, 4.0 gives 0, and -1.0
    // gives 0.
    const auto t = std::round (value);
    return t == 1.0f || t == 2.0f || t == 3.0f ? (int) t : 0;
}

int NimboEditor::sectionCountFor (float value) noexcept
{
    // Any value that rounds to a non-zero number counts as on: 0.4 gives 1, while 0.6 and -0.7
    // both give 2.
    return std::round (value) != 0.0f ? 2 : 1;
}

juce::String NimboEditor::parameterId (int index) const
{
    // An index with no entry yields an empty id, and a lookup or listener with that id finds no
    // parameter.
    const auto* entry = processor->kernel->getParameterList().getEntry (index);
    return entry != nullptr ? juce::String (entry->id) : juce::String();
}

float NimboEditor::currentValue (int index) const
{
    // The parameter's own value: the state tree takes automation only on its next flush.
    const auto* value = processor->parameters.getRawParameterValue (parameterId (index));
    // An unknown id reads as 0.
    return value != nullptr ? value->load() : 0.0f;
}

void NimboEditor::customise()
{
    // Each icon is either handed to its container or deleted in the loop below, so none is left
    // behind when a control is absent.
    const std::pair<int, IconPath*> icons[] = { { P::Osc1TriangleGain, new TriangleWaveformPath() },
                                                { P::Osc1SawtoothGain, new SawtoothWaveformPath() },
                                                { P::Osc1SquareGain, new SquareWaveformPath() },
                                                { P::Osc1NoiseGain, new NoiseWaveformPath() },
                                                { P::Osc1PulseWidth, new PulseWidthPath() } };
    for (const auto& [index, icon] : icons)
    {
        if (auto* c = container<UIContainer> (index))
            c->setIcon (icon);
        else
            delete icon;
    }

    if (auto* c = container<RadioContainer> (P::LfoWaveform))
        c->setIconMode (true);
    if (auto* c = container<PeakMeterContainer> (P::LfoMeter))
        c->setMeterOptions (false, true, true, false, true);
    for (const int index : { P::ModWheelDestination1, P::ModWheelDestination2, P::SlideDestination1, P::SlideDestination2,
                             P::PressureDestination1, P::PressureDestination2, P::LfoDestination1, P::LfoDestination2,
                             P::EnvelopeDestination1, P::EnvelopeDestination2 })
        if (auto* c = container<DropdownListContainer> (index))
            c->setShowArrows (false);
    for (const int index : { P::Retrigger, P::FilterState, P::ArpeggiatorState })
        if (auto* c = container<OnOffContainer> (index))
            c->setSquareFace (true);
    if (auto* c = container<PeakMeterContainer> (P::Peak))
        c->setMeterOptions (false, true, false, true, true);
    if (auto* c = container<RadioContainer> (P::FilterType))
    {
        c->setIconMode (true);
        c->setHorizontal (true);
    }
    // These two get their titles turned on. The controls in the next list get theirs turned off.
    for (const int index : { P::AmpAttack, P::EnvelopeAttack })
        if (auto* c = container<UIContainer> (index))
            c->setTitleShown (true);
    for (const int index : { P::Peak, P::FilterType, P::DoubleFilter, P::LfoMeter, P::LfoWaveform, P::LfoSyncMode })
        if (auto* c = container<UIContainer> (index))
            c->setTitleShown (false);
    for (const int index : { P::ArpeggiatorSyncMode, P::ArpeggiatorPlayMode })
        if (auto* c = container<RadioContainer> (index))
            c->setNarrowButtons (true);

    // The pad is the container of FilterCutoff. Without it, filterView stays null and neither
    // listener is registered.
    if (auto* pad = container<FilterContainer> (P::FilterCutoff))
    {
        // Listening first, then reading the current values: a change arriving in between
        // reaches the pad either way.
        filterView = pad->view.get();
        for (const int index : { P::FilterType, P::DoubleFilter })
            processor->parameters.addParameterListener (parameterId (index), &filterSettingsListener);
        // These calls pass the real parameter ids, so showFilterSetting matches them exactly as it
        // would a change notification.
        showFilterSetting (parameterId (P::FilterType), currentValue (P::FilterType));
        showFilterSetting (parameterId (P::DoubleFilter), currentValue (P::DoubleFilter));
    }
}

void NimboEditor::parameterChanged (const juce::String& id, float value)
{
    // The base class handles its own inputs first; any id other than the two filter settings then
    // falls through showFilterSetting untouched.
    InstrumentEditor::parameterChanged (id, value);
    showFilterSetting (id, value);
}

void NimboEditor::showFilterSetting (const juce::String& id, float value)
{
    if (filterView == nullptr)
        return;

    // Only these two ids change the pad. Only the stored setting changes here; the repaint follows
    // later, through markDirty.
    if (isParameterId (id, P::FilterType))
    {
        filterView->setFilterType (filterTypeFor (value));
        filterView->markDirty();
    }
    else if (isParameterId (id, P::DoubleFilter))
    {
        filterView->setSectionCount (sectionCountFor (value));
        filterView->markDirty();
    }
}
