#pragma once

// A grid of switches in at most two columns, each switch a bare OnOffContainer without title or
// margins. With two columns and an odd count the last item fills the whole last row. An extra
// push button, when an owner gives one, is laid out after the switches and takes colour and
// dimming, but is neither attached nor refreshed.

#include "ui/controls/OnOffContainer.h"
#include "ui/controls/SimpleButtonContainer.h"

class OnOffGroupContainerBase : public UIContainer
{
public:
    OnOffGroupContainerBase (std::vector<Parameter*> parameters, std::string title);
    ~OnOffGroupContainerBase() override;

    void attach (juce::AudioProcessorValueTreeState& state) override;
    void setAccentColour (juce::Colour colour) override;
    void setDimmed (bool shouldBeDimmed) override;
    void refresh() override;
    void resized() override;

    std::unique_ptr<SimpleButtonContainer> extraButton;
    std::vector<std::unique_ptr<OnOffContainer>> children;

protected:
    // Takes the switch as a bare grid cell: no title strip, no margins.
    void addSwitch (std::unique_ptr<OnOffContainer> child);
};
