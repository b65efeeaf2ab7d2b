/*
 * Hosts a DoubleFilterView built from two filter parameter sets, with the first filter's frequency
 * as the primary. attach() resolves each slot's host parameter, listens to each slot's ID and
 * seeds the view with the current values. parameterChanged() then forwards every change to the
 * view, and the destructor removes the listeners only if attach() ran. The two on/off switches
 * belong to the view but are attached, refreshed and dimmed from here, and all colours come from
 * the accent.
 */
#include "ui/controls/DoubleFilterContainer.h"

#include "engine/parameters/Parameter.h"
#include "ui/controls/ContentArea.h"
#include "ui/controls/ControlEditorRequest.h"
#include "ui/controls/EngineLink.h"
#include "ui/views/ParameterEdits.h"

namespace
{
using Slot = DoubleFilterView::Slot;
} // namespace

DoubleFilterContainer::DoubleFilterContainer (FilterParameterSet first, FilterParameterSet second, std::string titleText)
    : UIContainer (first.frequency, std::move (titleText)), view (std::make_unique<DoubleFilterView> (first, second))
{
    refreshOnTimer = true;
    addAndMakeVisible (*view);
    // The colours are derived from the starting accent, so the handles and switches are coloured
    // before any setAccentColour call.
    applyColours();
}

DoubleFilterContainer::~DoubleFilterContainer()
{
    // The listeners are removed under the IDs they were added with, read from the view, so this
    // has to happen before the view goes.
    if (parameterState != nullptr)
        for (const auto* range : view->ranges)
            if (range != nullptr)
                parameterState->removeParameterListener (juce::String (range->paramID), this);
    view.reset();
}

std::vector<OnOffContainer*> DoubleFilterContainer::switches() const
{
    std::vector<OnOffContainer*> result;
    // A switch the view lacks is left out of the list.
    for (auto* s : { view->lowPassSwitch.get(), view->highPassSwitch.get() })
        if (s != nullptr)
            result.push_back (s);
    return result;
}

juce::Colour DoubleFilterContainer::darkShade (juce::Colour c)
{
    // Each channel is scaled by 5/6 towards black: red 120 gives 100. Alpha is kept.
    const auto channel = [] (juce::uint8 v) { return (juce::uint8) ((float) v * 0.8333333f); };
    return juce::Colour (channel (c.getRed()), channel (c.getGreen()), channel (c.getBlue()), c.getAlpha());
}

juce::Colour DoubleFilterContainer::lightShade (juce::Colour c)
{
    // Each channel's distance from 255 is scaled by 5/6 towards white: 120 gives 255 - 112.5,
    // truncated to 142.
    const auto channel = [] (juce::uint8 v) { return (juce::uint8) (255.0f - (float) (255 - v) * 0.8333333f); };
    return juce::Colour (channel (c.getRed()), channel (c.getGreen()), channel (c.getBlue()), c.getAlpha());
}

void DoubleFilterContainer::applyColours()
{
    view->setAccentColour (accentColour);
    darkAccent = darkShade (accentColour);
    lightAccent = lightShade (accentColour);
    view->setHandleColours (lightAccent, darkAccent);
    // The high-pass switch takes the dark shade and the low-pass switch the light one.
    if (auto* s = view->highPassSwitch.get())
        s->setAccentColour (darkAccent);
    if (auto* s = view->lowPassSwitch.get())
        s->setAccentColour (lightAccent);
}

void DoubleFilterContainer::setAccentColour (juce::Colour colour)
{
    UIContainer::setAccentColour (colour);
    applyColours();
    view->markDirty();
}

void DoubleFilterContainer::setDimmed (bool shouldBeDimmed)
{
    UIContainer::setDimmed (shouldBeDimmed);
    view->setDimmed (shouldBeDimmed);
    for (auto* s : switches())
        s->setDimmed (shouldBeDimmed);
    // The curves are drawn in the dimmed colours from the next refresh on.
    view->markDirty();
}

void DoubleFilterContainer::attach (juce::AudioProcessorValueTreeState& state)
{
    const auto host = [&state, this] (int slot) -> juce::RangedAudioParameter* {
        // A slot with no parameter in its set, or an ID the state lacks, gives null.
        const auto* range = view->ranges[(std::size_t) slot];
        return range != nullptr ? state.getParameter (juce::String (range->paramID)) : nullptr;
    };
    view->setHostParameters (host (Slot::firstFrequency), host (Slot::firstResonance), host (Slot::firstGain), host (Slot::firstState),
                             host (Slot::secondFrequency), host (Slot::secondResonance), host (Slot::secondGain), host (Slot::secondState));

    parameterState = &state;
    for (const auto* range : view->ranges)
        if (range != nullptr)
            state.addParameterListener (juce::String (range->paramID), this);

    for (auto* s : switches())
        s->attach (state);

    view->setValueTreeState (&state);

    const auto enabled = [this] (int slot) {
        auto* onOff = view->hostParameters[(std::size_t) slot];
        // A filter without an on/off parameter counts as on; otherwise it is on from a plain value
        // of 0.5.
        return onOff == nullptr || ParameterEdits::plainValue (onOff) >= 0.5f;
    };
    view->setEnabled (enabled (Slot::firstState), enabled (Slot::secondState));

    const auto live = [&state, this] (int slot) -> const std::atomic<float>* {
        // Each slot's descriptor gives its engine live values, or null.
        return EngineLink::liveValuesOf (state, view->descriptors[(std::size_t) slot]);
    };
    view->setLiveValues (live (Slot::firstFrequency), live (Slot::firstResonance), live (Slot::firstGain),
                         live (Slot::secondFrequency), live (Slot::secondResonance), live (Slot::secondGain));

    // The handles and labels start from the current values.
    for (int slot = 0; slot < Slot::slotCount; ++slot)
        if (auto* p = view->hostParameters[(std::size_t) slot])
            view->applyParameterValue (p->paramID, ParameterEdits::plainValue (p));
}

void DoubleFilterContainer::parameterChanged (const juce::String& parameterID, float newValue)
{
    // Called by the state for the slot IDs registered in attach().
    view->applyParameterValue (parameterID, newValue);
}

void DoubleFilterContainer::refresh()
{
    view->refresh();
    for (auto* s : switches())
        s->refresh();
}

void DoubleFilterContainer::resized()
{
    UIContainer::resized();
    view->setBounds (ContentArea::belowTitle (*this));
}

void DoubleFilterContainer::mouseDown (const juce::MouseEvent& e)
{
    if (! e.mods.isRightButtonDown() || delegate == nullptr)
        return;

    // Only the two frequencies, the second filter's first; a missing one is left out.
    ControlEditorRequest::send (*delegate, { view->descriptors[Slot::secondFrequency], view->descriptors[Slot::firstFrequency] });
}
