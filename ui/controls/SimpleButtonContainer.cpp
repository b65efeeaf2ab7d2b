/*
 * Wraps one text button that fills the padded block and hides the container's own title, since the
 * button carries that text. Every click is forwarded to buttonDelegate with this container as the
 * argument. Accent and dim changes are copied into the button's look-and-feel.
 */
#include "ui/controls/SimpleButtonContainer.h"

#include "engine/parameters/Parameter.h"

SimpleButtonContainer::SimpleButtonContainer (Parameter* boundParameter, std::string titleText)
    : UIContainer (boundParameter, titleText), button (std::make_unique<LeftClickOnly<juce::TextButton>>())
{
    button->setLookAndFeel (&lookAndFeel);
    addAndMakeVisible (*button);
    button->setButtonText (juce::String::fromUTF8 (titleText.c_str()));
    button->addListener (this);
    lookAndFeel.accentColour = accentColour;
    lookAndFeel.dimmed = dimmed;
    setTitleShown (false);
}

SimpleButtonContainer::~SimpleButtonContainer()
{
    // The listener is removed and the look-and-feel detached before the button is destroyed.
    button->removeListener (this);
    button->setLookAndFeel (nullptr);
}

void SimpleButtonContainer::buttonClicked (juce::Button*)
{
    // With no delegate set, a click does nothing.
    if (buttonDelegate != nullptr)
        buttonDelegate->buttonClicked (this);
}

void SimpleButtonContainer::setAccentColour (juce::Colour colour)
{
    UIContainer::setAccentColour (colour);
    lookAndFeel.accentColour = colour;
}

void SimpleButtonContainer::setDimmed (bool shouldBeDimmed)
{
    UIContainer::setDimmed (shouldBeDimmed);
    lookAndFeel.dimmed = shouldBeDimmed;
}

void SimpleButtonContainer::resized()
{
    UIContainer::resized();
    const float pl = paddingLeft(), pr = paddingRight(), pt = paddingTop(), pb = paddingBottom();
    button->setBounds ((int) pl, (int) pt, (int) ((float) getWidth() - (pl + pr)), (int) ((float) getHeight() - (pt + pb)));
}
