#pragma once

// One discrete parameter shown as one text of a list (container type 16): a click opens the list
// as a popup of coloured cells, and a previous and a next arrow step through it with wrap-around.
// Item i stands for the plain value i. Every pick and every arrow click is an undo step of its
// own; the state listener (any thread) only stores the index, which the next refresh shows.

#include "ui/controls/CustomArrowButton.h"
#include "ui/controls/LeftClickOnly.h"
#include "ui/controls/UIContainer.h"
#include "ui/graphics/ComboBoxLookAndFeel.h"

#include <atomic>

class Parameter;

class DropdownListContainer : public UIContainer, public juce::AudioProcessorValueTreeState::Listener
{
public:
    // Items from the parameter's text function when it has one, else from the labels (camel case
    // spaced out). Colours, when given, are one ARGB value per item.
    DropdownListContainer (ParameterBase* primary, std::string title, std::vector<std::string> labels, std::vector<int> colours);
    ~DropdownListContainer() override;

    void attach (juce::AudioProcessorValueTreeState& state) override;
    void setAccentColour (juce::Colour colour) override;
    void setDimmed (bool shouldBeDimmed) override;
    void refresh() override;
    void resized() override;
    void parameterChanged (const juce::String& parameterID, float newValue) override;

    void setShowArrows (bool shouldShowArrows);

    // Colours the popup's cells, one ARGB value per item; selection and parameter stay.
    void setItemColours (const std::vector<int>& colours);

    Parameter* boundParameter = nullptr;
    bool showArrows = true;
    bool useItemColours = false;
    ComboBoxLookAndFeel comboLookAndFeel;
    juce::AudioProcessorValueTreeState* parameterState = nullptr;
    juce::RangedAudioParameter* hostParameter = nullptr;
    juce::StringArray items;
    std::atomic<int> selectedIndex { 0 };
    std::atomic<bool> pendingRefresh { false };
    std::unique_ptr<juce::Label> valueLabel;
    std::unique_ptr<juce::ComboBox> comboBox;
    std::unique_ptr<LeftClickOnly<CustomArrowButton>> previousButton;
    std::unique_ptr<LeftClickOnly<CustomArrowButton>> nextButton;

private:
    // Refills the popup's list, in the item colours or all in one colour, keeping the selection.
    void fillComboBox (const std::vector<int>& colours, juce::Colour colour);
    void itemPicked();
    void step (int delta);
};
