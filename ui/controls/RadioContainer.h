#pragma once

// A parameter with a few discrete values as a column (or a row) of option buttons of which one is
// lit (container type 13). A click writes the option's value in an undo transaction of its own;
// the state listener (any thread) only stores the index, which the next refresh lights.

#include "ui/controls/LeftClickOnly.h"
#include "ui/controls/UIContainer.h"
#include "ui/graphics/ButtonLookAndFeel.h"

#include <atomic>

class Parameter;

class RadioContainer : public UIContainer, public juce::AudioProcessorValueTreeState::Listener
{
public:
    // One option per label, with the values 0, 1, 2...; without labels, one per integer of the
    // parameter's range, named by its text function (none when it has no such function).
    RadioContainer (Parameter* parameter, std::string title, std::vector<std::string> labels);
    ~RadioContainer() override;

    void attach (juce::AudioProcessorValueTreeState& state) override;
    void setAccentColour (juce::Colour colour) override;
    void setDimmed (bool shouldBeDimmed) override;
    void refresh() override;
    void resized() override;
    void parameterChanged (const juce::String& parameterID, float newValue) override;

    void setHorizontal (bool optionsSideBySide);
    void setNarrowButtons (bool shouldBeNarrow);

    // Draws option texts that name a symbol ("sin", "lowpass"...) as that symbol.
    void setIconMode (bool shouldDrawIcons);

    int optionCount() const noexcept { return (int) buttons.size(); }

    bool normalised = false; // the parameter holds index / (options - 1)
    ButtonLookAndFeel lookAndFeel;
    std::vector<std::unique_ptr<LeftClickOnly<juce::ToggleButton>>> buttons;
    std::vector<int> optionValues;
    juce::AudioProcessorValueTreeState* parameterState = nullptr;
    juce::RangedAudioParameter* hostParameter = nullptr;
    bool narrowButtons = false;
    bool horizontal = false;
    std::atomic<int> selectedIndex { 0 };
    std::atomic<bool> pendingRefresh { false };

private:
    void addOption (int value, const juce::String& text);
    void optionClicked (juce::Button& button, int value);
};
