/*
 * Wraps a DoubleCompressorWindow, with the display value as the primary. attach() looks the two
 * thresholds up in the host state by ID and gets the live level. Every other call goes to the view
 * after the base class.
 */
#include "ui/controls/DoubleCompressorViewContainer.h"

#include "engine/parameters/Parameter.h"
#include "ui/controls/ContentArea.h"
#include "ui/controls/ControlEditorRequest.h"
#include "ui/controls/EngineLink.h"

DoubleCompressorViewContainer::DoubleCompressorViewContainer (ParameterUI* display, Parameter* upper, Parameter* lower, std::string titleText)
    : UIContainer (display, std::move (titleText)), view (std::make_unique<DoubleCompressorWindow>()), firstParameter (upper), secondParameter (lower)
{
    // The view reads the flag through this pointer, so changing showLevel needs no further call.
    view->levelShown = &showLevel;
    refreshOnTimer = true;
    addAndMakeVisible (*view);
}

DoubleCompressorViewContainer::~DoubleCompressorViewContainer()
{
    view.reset();
}

void DoubleCompressorViewContainer::attach (juce::AudioProcessorValueTreeState& state)
{
    view->state = &state;
    const auto host = [&state] (const Parameter* p) {
        // Null for a missing parameter, or for an ID that is not a float parameter in the state.
        return p != nullptr ? dynamic_cast<juce::AudioParameterFloat*> (state.getParameter (juce::String (p->id))) : nullptr;
    };
    view->highParameter = host (firstParameter);
    view->lowParameter = host (secondParameter);
    // Its drag moves both thresholds together: without both it stays still.
    view->setInterceptsMouseClicks (view->highParameter != nullptr && view->lowParameter != nullptr, false);

    liveSlot = EngineLink::liveValuesOf (state, parameter);
    // Without live values, the view keeps its earlier level source.
    if (liveSlot != nullptr)
        view->levelValue = liveSlot;
}

void DoubleCompressorViewContainer::refresh()
{
    view->refresh();
}

void DoubleCompressorViewContainer::setAccentColour (juce::Colour colour)
{
    UIContainer::setAccentColour (colour);
    view->setAccentColour (colour);
}

void DoubleCompressorViewContainer::setDimmed (bool shouldBeDimmed)
{
    UIContainer::setDimmed (shouldBeDimmed);
    view->setDimmed (shouldBeDimmed);
    // Forces a repaint at the next refresh even when no threshold or level moved.
    view->dirty = true;
}

void DoubleCompressorViewContainer::resized()
{
    UIContainer::resized();
    view->setBounds (ContentArea::belowTitle (*this));
}

void DoubleCompressorViewContainer::mouseDown (const juce::MouseEvent& e)
{
    if (! e.mods.isRightButtonDown() || delegate == nullptr)
        return;

    ControlEditorRequest::send (*delegate, { firstParameter, secondParameter });
}
