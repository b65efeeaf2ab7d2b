/*
 * Binds two engine parameters to the two handles of one band view. The constructor gives the view
 * each parameter's descriptor and range. attach looks up the host parameters and registers as
 * listener. Each change turns the new frequency into a handle position kept in the view's atomics,
 * and refresh() repaints only when the view was marked dirty. The view owns both ranges, so their
 * IDs are read back from it, and the destructor must unregister before it releases the view.
 */
#include "ui/controls/DoubleSliderContainer.h"

#include "engine/parameters/Parameter.h"
#include "ui/controls/ContentArea.h"
#include "ui/controls/ControlEditorRequest.h"
#include "ui/views/ParameterEdits.h"

DoubleSliderContainer::DoubleSliderContainer (ParameterBase* first, ParameterBase* second, std::string titleText, std::vector<int> colours)
    : UIContainer (first, std::move (titleText)), view (std::make_unique<DoubleSliderView>())
{
    // The editor's timer drives refresh(), which is the only place this block repaints its view.
    refreshOnTimer = true;
    addAndMakeVisible (*view);

    // A parameter of another kind casts to null: its handle then has no range and no ID, so no
    // listener is ever added for it.
    auto* low = dynamic_cast<Parameter*> (first);
    auto* high = dynamic_cast<Parameter*> (second);
    view->setLowDescriptor (low);
    view->setHighDescriptor (high);
    if (low != nullptr)
    {
        view->setLowRange (new ParameterRangeInfo (ParameterRangeInfo::of (*low)));
        // The IDs are built once here so that parameterChanged compares against ready-made
        // strings.
        lowId = juce::String (low->id);
    }
    if (high != nullptr)
    {
        view->setHighRange (new ParameterRangeInfo (ParameterRangeInfo::of (*high)));
        highId = juce::String (high->id);
    }

    if (colours.size() >= 3)
        view->setBandColours (std::vector<juce::uint32> (colours.begin(), colours.end()));
}

DoubleSliderContainer::~DoubleSliderContainer()
{
    if (parameterState != nullptr)
        for (const auto* range : { view->lowRange.get(), view->highRange.get() })
            if (range != nullptr)
                parameterState->removeParameterListener (juce::String (range->paramID), this);
    view.reset();
}

void DoubleSliderContainer::attach (juce::AudioProcessorValueTreeState& state)
{
    parameterState = &state;
    const auto* low = view->lowRange.get();
    const auto* high = view->highRange.get();
    if (low != nullptr)
        view->setLowParameter (state.getParameter (juce::String (low->paramID)));
    if (high != nullptr)
        view->setHighParameter (state.getParameter (juce::String (high->paramID)));

    // The view drags a handle only when it has its parameter.
    if (view->lowParameter == nullptr || view->highParameter == nullptr)
        view->setInterceptsMouseClicks (false, false);

    for (const auto* range : { low, high })
        if (range != nullptr)
            state.addParameterListener (juce::String (range->paramID), this);
    view->setValueTreeState (&state);

    // Pushes each current plain value through the same path as a change, so both handles start
    // where the parameters are rather than at position 0.
    for (auto [range, host] : { std::pair (low, view->lowParameter), std::pair (high, view->highParameter) })
        if (range != nullptr && host != nullptr)
            parameterChanged (juce::String (range->paramID), ParameterEdits::plainValue (host));
}

void DoubleSliderContainer::parameterChanged (const juce::String& parameterID, float newValue)
{
    // Any thread, the audio thread included: the IDs were made once, nothing is allocated here.
    const auto store = [newValue] (std::atomic<float>& position, const ParameterRangeInfo* range) {
        float p = 0.0f;
        DoubleSliderView::frequencyToPosition (newValue, &p, range);
        position.store (p, std::memory_order_relaxed);
    };
    if (parameterID == lowId)
        store (view->lowPosition, view->lowRange.get());
    else if (parameterID == highId)
        store (view->highPosition, view->highRange.get());
    view->markDirty();
}

void DoubleSliderContainer::refresh()
{
    view->repaintIfDirty();
}

void DoubleSliderContainer::setDimmed (bool shouldBeDimmed)
{
    UIContainer::setDimmed (shouldBeDimmed);
    view->setDimmed (shouldBeDimmed);
}

void DoubleSliderContainer::resized()
{
    UIContainer::resized();
    view->setBounds (ContentArea::belowTitle (*this));
}

void DoubleSliderContainer::mouseDown (const juce::MouseEvent& e)
{
    if (! e.mods.isRightButtonDown() || delegate == nullptr)
        return;

    ControlEditorRequest::send (*delegate, { view->lowDescriptor, view->highDescriptor });
}
