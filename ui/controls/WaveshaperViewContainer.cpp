/*
 * Hosts the waveshaper view and links it to two parameters that the view edits, while the block
 * itself stays bound to its primary. attach stores the parameter state in the view and looks up
 * both host parameters. Colour and dimming are written into the view's curve fields.
 */
#include "ui/controls/WaveshaperViewContainer.h"

#include "engine/parameters/Parameter.h"
#include "ui/controls/ContentArea.h"

WaveshaperViewContainer::WaveshaperViewContainer (Parameter* primary, std::string titleText, Parameter* first, Parameter* second)
    : UIContainer (primary, std::move (titleText)), window (std::make_unique<WaveshaperWindow>())
{
    addAndMakeVisible (*window);
    window->firstParameter = first;
    window->secondParameter = second;
}

WaveshaperViewContainer::~WaveshaperViewContainer()
{
    window.reset();
}

void WaveshaperViewContainer::attach (juce::AudioProcessorValueTreeState& state)
{
    window->state = &state;
    // Without both linked parameters, the view keeps the state but gets no host parameters, so
    // dragging has nothing to write.
    if (window->firstParameter == nullptr || window->secondParameter == nullptr)
        return;

    const auto host = [&state] (const ParameterBase* p) {
        // The result is null for an id the state lacks, or for a host parameter that is not a
        // float parameter.
        return dynamic_cast<juce::AudioParameterFloat*> (state.getParameter (juce::String (p->id)));
    };
    window->firstHostParameter = host (window->firstParameter);
    window->secondHostParameter = host (window->secondParameter);
}

void WaveshaperViewContainer::setAccentColour (juce::Colour colour)
{
    UIContainer::setAccentColour (colour);
    window->curveColour = colour;
}

void WaveshaperViewContainer::setDimmed (bool shouldBeDimmed)
{
    UIContainer::setDimmed (shouldBeDimmed);
    window->curveDimmed = shouldBeDimmed;
}

void WaveshaperViewContainer::resized()
{
    UIContainer::resized();
    window->setBounds (ContentArea::overTitle (*this));
}
