#pragma once

// A push button that fills its block and passes each click to its delegate (container type 7).
// It writes no parameter; the button shows the title as the design wrote it.

#include "ui/controls/LeftClickOnly.h"
#include "ui/controls/UIContainer.h"
#include "ui/graphics/ButtonLookAndFeel.h"

class Parameter;
class SimpleButtonContainer;

class SimpleButtonContainerDelegate
{
public:
    virtual ~SimpleButtonContainerDelegate() = default;
    virtual void buttonClicked (SimpleButtonContainer* container) = 0;
};

class SimpleButtonContainer : public UIContainer, public juce::Button::Listener
{
public:
    SimpleButtonContainer (Parameter* parameter, std::string title);
    ~SimpleButtonContainer() override;

    void attach (juce::AudioProcessorValueTreeState&) override {}
    void setAccentColour (juce::Colour colour) override;
    void setDimmed (bool shouldBeDimmed) override;
    void resized() override;

    void buttonClicked (juce::Button*) override;
    void buttonStateChanged (juce::Button*) override {}

    SimpleButtonContainerDelegate* buttonDelegate = nullptr;
    ButtonLookAndFeel lookAndFeel;
    std::unique_ptr<LeftClickOnly<juce::TextButton>> button;
};
