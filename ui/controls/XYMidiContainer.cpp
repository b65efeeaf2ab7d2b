/*
 * Adds a HOLD switch and a third listener to the XY pad. The HOLD value arrives in
 * parameterChanged on any thread and is kept in pendingHold. refresh hands it to the view on the
 * message thread before the base repaint. attach sets the initial hold directly from the host
 * value.
 */
#include "ui/controls/XYMidiContainer.h"

#include "engine/parameters/Parameter.h"
#include "ui/controls/StateBinding.h"

#include <cmath>

XYMidiContainer::XYMidiContainer (ParameterBase* x, ParameterBase* y, ParameterBase* hold, std::string titleText)
    : XYControlContainer (x, y, titleText)
{
    // The switch exists only for an engine Parameter; otherwise holdContainer stays null and every
    // method skips it.
    if (auto* holdParameter = dynamic_cast<Parameter*> (hold))
    {
        // Both states read "HOLD", so on and off differ only in the switch's look.
        holdContainer = std::make_unique<OnOffContainer> (holdParameter, titleText, std::vector<std::string> { "HOLD", "HOLD" });
        holdContainer->setTitleShown (false);
        addAndMakeVisible (*holdContainer);
    }
}

XYMidiContainer::~XYMidiContainer()
{
    // Every listener goes before the HOLD switch does: the x and y listeners run this block's
    // parameterChanged too, which looks at the switch.
    if (holdContainer != nullptr)
        StateBinding::unbind (holdState, holdContainer->parameter->id, *this);
    stopListening();
    holdContainer.reset();
}

void XYMidiContainer::attach (juce::AudioProcessorValueTreeState& state)
{
    XYControlContainer::attach (state);
    if (holdContainer == nullptr)
        return;

    holdContainer->attach (state);
    const juce::String id (holdContainer->parameter->id);
    state.addParameterListener (id, this);
    holdState = &state;
    if (auto* host = state.getParameter (id))
        view->setHold (std::lround (host->getValue()) != 0);
}

void XYMidiContainer::parameterChanged (const juce::String& parameterID, float newValue)
{
    if (holdContainer != nullptr && parameterID == holdContainer->parameter->id.c_str())
        pendingHold.store (std::lround (newValue) != 0 ? 1 : 0);
    // Every id, HOLD included, also goes to the base, which hands it to the pad and marks it
    // dirty.
    XYControlContainer::parameterChanged (parameterID, newValue);
}

void XYMidiContainer::refresh()
{
    // exchange puts -1 back, so each stored value is applied exactly once.
    if (const int hold = pendingHold.exchange (-1); hold >= 0)
        view->setHold (hold != 0);
    XYControlContainer::refresh();
    if (holdContainer != nullptr)
        holdContainer->refresh();
}

void XYMidiContainer::setAccentColour (juce::Colour colour)
{
    XYControlContainer::setAccentColour (colour);
    if (holdContainer != nullptr)
        holdContainer->setAccentColour (colour);
}

void XYMidiContainer::setDimmed (bool shouldBeDimmed)
{
    XYControlContainer::setDimmed (shouldBeDimmed);
    if (holdContainer != nullptr)
        holdContainer->setDimmed (shouldBeDimmed);
}

void XYMidiContainer::resized()
{
    XYControlContainer::resized();
    if (holdContainer == nullptr)
        return;

    const auto area = padArea();
    const float w = area.getWidth(), h = area.getHeight();
    // The switch takes the pad's lower right corner: a 194 by 114 pad at (3, 30) puts it at (177,
    // 126), 19 wide and 17 high.
    holdContainer->setBounds ((int) (area.getX() + w - 0.1f * w), (int) (area.getY() + h - 0.15f * h), (int) (0.1f * w), (int) (0.15f * h));
}
