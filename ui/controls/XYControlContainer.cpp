/*
 * Couples a pad view to two parameters. The constructor derives a range for each engine Parameter
 * and hands both to the view. attach resolves both host parameters, syncs the view and registers
 * this block as a listener for both ids. parameterChanged stores each new value in the view and
 * marks it dirty; refresh repaints it only when dirty. stopListening undoes the registration. The
 * template is explicitly instantiated here for four views.
 */
#include "ui/controls/XYControlContainer.h"

#include "engine/parameters/Parameter.h"
#include "ui/controls/DisplayName.h"
#include "ui/controls/EngineLink.h"
#include "ui/controls/StateBinding.h"
#include "ui/views/FilterView.h"
#include "ui/views/HalvardXYControlView.h"
#include "ui/views/XYMidiView.h"

template <typename View>
std::unique_ptr<ParameterRangeInfo> XYControlContainer<View>::rangeOf (ParameterBase* parameter)
{
    if (auto* p = dynamic_cast<Parameter*> (parameter))
        return std::make_unique<ParameterRangeInfo> (ParameterRangeInfo::of (*p));
    return nullptr;
}

template <typename View>
XYControlContainer<View>::XYControlContainer (ParameterBase* x, ParameterBase* y, std::string titleText)
    : UIContainer (x, std::move (titleText)), view (std::make_unique<View>()), xRange (rangeOf (x)), yRange (rangeOf (y))
{
    // The listener only marks the view dirty, so the block asks for repeated refresh calls to
    // bring changes to the screen.
    refreshOnTimer = true;
    addAndMakeVisible (*view);
    view->setParameterRanges (xRange.get(), yRange.get());
    view->setDescriptors (x, y);
    if (xRange == nullptr || yRange == nullptr)
        view->setInterceptsMouseClicks (false, false);
}

template <typename View>
XYControlContainer<View>::~XYControlContainer()
{
    stopListening();
    view.reset();
}

template <typename View>
void XYControlContainer<View>::stopListening()
{
    // parameterState is set only after both listeners are added, so null means there is nothing to
    // remove. A second call, such as from a derived destructor and then this one, does nothing.
    if (parameterState == nullptr)
        return;
    // Both ranges exist here, because attach sets parameterState only after finding both hosts,
    // which needs both ranges.
    StateBinding::unbind (parameterState, xRange->paramID, *this);
    StateBinding::unbind (parameterState, yRange->paramID, *this);
    parameterState = nullptr;
}

template <typename View>
void XYControlContainer<View>::attach (juce::AudioProcessorValueTreeState& state)
{
    auto* xHost = xRange != nullptr ? state.getParameter (juce::String (xRange->paramID)) : nullptr;
    auto* yHost = yRange != nullptr ? state.getParameter (juce::String (yRange->paramID)) : nullptr;
    if (xHost == nullptr || yHost == nullptr)
    {
        // A pad writes both of its parameters at every move: without both it stays still.
        view->setInterceptsMouseClicks (false, false);
        return;
    }

    view->setHostParameters (xHost, yHost);
    // The view takes the current values before it is registered for change callbacks.
    view->syncFromParameters();
    state.addParameterListener (juce::String (xRange->paramID), this);
    state.addParameterListener (juce::String (yRange->paramID), this);
    // Set only once both listeners are in place, so stopListening removes exactly what was added.
    parameterState = &state;
    view->setValueTreeState (&state);
    view->setLiveValues (EngineLink::liveValuesOf (state, view->xDescriptor), EngineLink::liveValuesOf (state, view->yDescriptor));
}

template <typename View>
void XYControlContainer<View>::parameterChanged (const juce::String& parameterID, float newValue)
{
    // May run on any thread: it only stores the value and marks the view dirty, and the repaint
    // waits for refresh.
    view->applyParameterValue (parameterID, newValue);
    view->markDirty();
}

template <typename View>
void XYControlContainer<View>::refresh()
{
    // Repaints only when a change has been stored, so a refresh with no changes does no drawing.
    view->repaintIfDirty();
}

template <typename View>
void XYControlContainer<View>::setAccentColour (juce::Colour colour)
{
    UIContainer::setAccentColour (colour);
    view->setAccentColour (colour);
}

template <typename View>
void XYControlContainer<View>::setDimmed (bool shouldBeDimmed)
{
    UIContainer::setDimmed (shouldBeDimmed);
    view->setDimmed (shouldBeDimmed);
}

template <typename View>
juce::Rectangle<float> XYControlContainer<View>::padArea() const
{
    const float left = paddingLeft(), right = paddingRight(), top = paddingTop(), bottom = paddingBottom();
    const float t = currentTitleHeight;
    // With width 200, height 150, a 24-pixel title, sides of 3 and top and bottom of 6, the pad is
    // at (3, 30) and is 194 by 114.
    return { left, t + top, (float) getWidth() - left - right, (float) getHeight() - top - bottom - t };
}

template <typename View>
void XYControlContainer<View>::resized()
{
    UIContainer::resized();
    const auto area = padArea();
    view->setBounds ((int) area.getX(), (int) area.getY(), (int) area.getWidth(), (int) area.getHeight());
}

template <typename View>
void XYControlContainer<View>::mouseDown (const juce::MouseEvent& e)
{
    // Unlike the base version, no bound parameter is needed; the entries come from both ranges
    // instead.
    if (! e.mods.isRightButtonDown() || delegate == nullptr)
        return;

    std::vector<ControlEditorEntry> entries;
    // x comes before y, and a missing range drops its entry, so the list can hold two, one or no
    // entries.
    for (auto [range, descriptor] : { std::pair (xRange.get(), view->xDescriptor), std::pair (yRange.get(), view->yDescriptor) })
        if (range != nullptr)
            entries.emplace_back (juce::String::fromUTF8 (displayNameFromId (range->paramID).c_str()), dynamic_cast<Parameter*> (descriptor));
    delegate->showControlEditor (std::move (entries));
}

// The member definitions live in this file, so only these four views can be used with the
// template.
template class XYControlContainer<XYControlView>;
template class XYControlContainer<FilterView>;
template class XYControlContainer<HalvardXYControlView>;
template class XYControlContainer<XYMidiView>;
