/*
 * Wraps a CompressorWindow. attach hands it the state, the display value's live block when that
 * block has at least five values, and the two linked parameters as float host parameters. It
 * enables mouse clicks only when both parameters exist. refresh repaints the container and
 * forwards to the view; refreshOnTimer is set in the constructor so the editor's timer drives it.
 */
#include "ui/controls/CompressorViewContainer.h"

#include "engine/parameters/Parameter.h"
#include "ui/controls/ContentArea.h"
#include "ui/controls/EngineLink.h"

namespace
{
juce::AudioParameterFloat* floatHost (juce::AudioProcessorValueTreeState& state, const Parameter* p)
{
    // Null when the parameter is missing or when the host parameter with its id is not a float
    // parameter. Either case counts as absent for the drag.
    return p != nullptr ? dynamic_cast<juce::AudioParameterFloat*> (state.getParameter (juce::String (p->id))) : nullptr;
}
} // namespace

CompressorViewContainer::CompressorViewContainer (ParameterUI* display, Parameter* first, Parameter* second, std::string titleText)
    : UIContainer (display, std::move (titleText)), view (std::make_unique<CompressorWindow>()), firstParameter (first), secondParameter (second)
{
    refreshOnTimer = true;
    addAndMakeVisible (*view);
}

CompressorViewContainer::~CompressorViewContainer()
{
    view.reset();
}

void CompressorViewContainer::attach (juce::AudioProcessorValueTreeState& state)
{
    view->state = &state;
    auto* live = EngineLink::liveValuesOf (state, parameter);
    // The view reads five consecutive values; a shorter block leaves it with its initial readings.
    view->setLiveValues (live != nullptr && parameter->liveValueCount >= 5 ? live : nullptr);
    view->firstParameter = floatHost (state, firstParameter);
    view->secondParameter = floatHost (state, secondParameter);
    // Its drag edits both parameters at once: without both it stays still.
    view->setInterceptsMouseClicks (view->firstParameter != nullptr && view->secondParameter != nullptr, false);
}

void CompressorViewContainer::refresh()
{
    repaint();
    view->refresh();
}

void CompressorViewContainer::setAccentColour (juce::Colour colour)
{
    UIContainer::setAccentColour (colour);
    view->setAccentColour (colour);
}

void CompressorViewContainer::resized()
{
    UIContainer::resized();
    view->setBounds (ContentArea::belowTitle (*this));
}
