/*
 * A single switch that mirrors one parameter and writes it on click. attach registers this object
 * as the state's listener for the parameter. parameterChanged stores the rounded value in isOn and
 * raises pendingRefresh, and refresh, on the timer, moves that value to the button. toggle flips
 * isOn at once and writes through ClickEdit, so the button does not wait for the listener's echo.
 */
#include "ui/controls/OnOffContainer.h"

#include "engine/parameters/Parameter.h"
#include "ui/controls/ClickEdit.h"
#include "ui/controls/SliderAttachment.h"
#include "ui/controls/StateBinding.h"

#include <cmath>

OnOffContainer::OnOffContainer (Parameter* boundParameter, std::string titleText, std::vector<std::string> labels)
    : UIContainer (boundParameter, std::move (titleText)), button (std::make_unique<LeftClickOnly<juce::ToggleButton>>())
{
    // Before the first value arrives the switch shows the parameter's default.
    if (boundParameter != nullptr)
        button->setToggleState (boundParameter->defaultValue != 0.0f, juce::dontSendNotification);
    addAndMakeVisible (*button);

    // Any other count of labels leaves the look-and-feel's texts as they are.
    if (labels.size() == 2)
    {
        lookAndFeel.onText = juce::String::fromUTF8 (labels[0].c_str());
        lookAndFeel.offText = juce::String::fromUTF8 (labels[1].c_str());
    }
    else if (labels.size() == 1)
    {
        lookAndFeel.onText = lookAndFeel.offText = juce::String::fromUTF8 (labels[0].c_str());
    }

    lookAndFeel.accentColour = accentColour;
    lookAndFeel.dimmed = dimmed;
    button->setLookAndFeel (&lookAndFeel);
    refreshOnTimer = true;
    button->onClick = [this] { toggle(); };
}

OnOffContainer::~OnOffContainer()
{
    // The listener goes first, so no callback arrives while the button is being torn down.
    stopListening();
    button->setLookAndFeel (nullptr);
    button.reset();
    sliderAttachment.reset();
}

void OnOffContainer::stopListening()
{
    if (parameter != nullptr)
        StateBinding::unbind (parameterState, parameter->id, *this);
    parameterState = nullptr;
}

void OnOffContainer::attach (juce::AudioProcessorValueTreeState& state)
{
    if (parameter == nullptr)
        return;

    hostParameter = StateBinding::bind (state, parameter->id, *this);
    parameterState = &state;
}

void OnOffContainer::parameterChanged (const juce::String&, float newValue)
{
    // The value is rounded, so 0.4 is off and 0.6 is on; any nonzero integer, negative ones too,
    // counts as on.
    isOn.store (std::lround (newValue) != 0);
    pendingRefresh.store (true);
}

void OnOffContainer::refresh()
{
    if (pendingRefresh.exchange (false))
        button->setToggleState (isOn.load(), juce::dontSendNotification);
}

float OnOffContainer::plainValueFor (bool on) const
{
    return on ? 1.0f : 0.0f;
}

void OnOffContainer::toggle()
{
    // A ToggleButton flips its own state on click; without a host parameter, that flip is undone
    // here.
    if (hostParameter == nullptr)
    {
        // Nothing to write: the switch keeps showing what it stored.
        button->setToggleState (isOn.load(), juce::dontSendNotification);
        return;
    }
    const bool on = ! isOn.load();
    isOn.store (on);
    ClickEdit::write (parameterState, hostParameter, plainValueFor (on));
}

void OnOffContainer::setAccentColour (juce::Colour colour)
{
    UIContainer::setAccentColour (colour);
    lookAndFeel.accentColour = colour;
}

void OnOffContainer::setDimmed (bool shouldBeDimmed)
{
    UIContainer::setDimmed (shouldBeDimmed);
    lookAndFeel.dimmed = shouldBeDimmed;
    repaint();
}

void OnOffContainer::setSquareFace (bool shouldBeSquare)
{
    lookAndFeel.squareBox = shouldBeSquare;
}

void OnOffContainer::resized()
{
    UIContainer::resized();
    const float pl = paddingLeft(), pr = paddingRight(), pt = paddingTop(), pb = paddingBottom();
    const float cth = currentTitleHeight;
    const auto width = (float) getWidth(), height = (float) getHeight();
    // The button fills what is left below the title strip, inside the padding: a height of 60, a
    // title of 20 and top and bottom padding of 4 give a button 32 high.
    button->setBounds ((int) pl, (int) (cth + pt), (int) (width - (pl + pr)), (int) (height - cth - (pt + pb)));
}
