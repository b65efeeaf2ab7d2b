/*
 * Shows one discrete parameter as the text of one list item, with a combo box popup and two
 * wrap-around arrows. Item i has combo ID i + 1 and stands for plain value i. The state listener
 * only stores the rounded index and raises pendingRefresh; refresh() consumes the flag and shows
 * the item. Picks and arrow steps write through ClickEdit with what attach stored.
 */
#include "ui/controls/DropdownListContainer.h"

#include "engine/parameters/Parameter.h"
#include "ui/controls/DisplayName.h"
#include "ui/controls/ClickEdit.h"
#include "ui/controls/StateBinding.h"
#include "ui/views/ParameterEdits.h"
#include "ui/graphics/EditorMetrics.h"

#include <cmath>

DropdownListContainer::DropdownListContainer (ParameterBase* primary, std::string titleText, std::vector<std::string> labels, std::vector<int> colours)
    : UIContainer (primary, std::move (titleText)),
      valueLabel (std::make_unique<juce::Label>()),
      comboBox (std::make_unique<juce::ComboBox>()),
      previousButton (std::make_unique<LeftClickOnly<CustomArrowButton>> ("previous", 0.5f, accentColour)),
      nextButton (std::make_unique<LeftClickOnly<CustomArrowButton>> ("next", 0.0f, accentColour))
{
    refreshOnTimer = true;
    boundParameter = dynamic_cast<Parameter*> (primary);

    if (boundParameter != nullptr && boundParameter->textFunction != nullptr)
    {
        // The range is inclusive: a minimum of 0 and a maximum of 3 give four items, the texts of
        // 0, 1, 2 and 3.
        for (int v = (int) boundParameter->minimum; (float) v <= boundParameter->maximum; ++v)
            items.add (juce::String::fromUTF8 (boundParameter->textFunction (v).c_str()));
    }
    else
    {
        for (const auto& label : labels)
            items.add (juce::String::fromUTF8 (spaceBeforeCapitals (label).c_str()));
    }

    // Without colours every cell takes the accent colour, and later accent changes recolour them.
    useItemColours = ! colours.empty();
    fillComboBox (colours, accentColour);

    valueLabel->setJustificationType (juce::Justification::centred);
    valueLabel->setColour (juce::Label::textColourId, accentColour);
    valueLabel->setInterceptsMouseClicks (false, false);
    // The label sits between the arrows already; JUCE's default inset of 5 pixels a side would
    // wrap short texts in narrow boxes at small window sizes.
    valueLabel->setBorderSize ({});

    comboLookAndFeel.itemColour = accentColour;
    comboBox->setLookAndFeel (&comboLookAndFeel);

    addAndMakeVisible (*valueLabel);
    addAndMakeVisible (*comboBox);
    addAndMakeVisible (*previousButton);
    addAndMakeVisible (*nextButton);

    comboBox->onChange = [this] { itemPicked(); };
    previousButton->onClick = [this] { step (-1); };
    nextButton->onClick = [this] { step (1); };
    for (auto* arrow : { previousButton.get(), nextButton.get() })
    {
        arrow->arrowColour = accentColour;
        arrow->repaint();
    }
}

DropdownListContainer::~DropdownListContainer()
{
    if (boundParameter != nullptr)
        StateBinding::unbind (parameterState, boundParameter->id, *this);
    // Detaches the member look-and-feel so the combo box keeps no pointer to it while the members
    // are destroyed.
    comboBox->setLookAndFeel (nullptr);
}

void DropdownListContainer::fillComboBox (const std::vector<int>& colours, juce::Colour colour)
{
    // Clearing drops the selection, so its ID is kept and then restored. Combo IDs start at 1
    // because JUCE reserves 0 for no selection.
    const int selectedId = comboBox->getSelectedId();
    comboBox->clear (juce::dontSendNotification);
    for (int i = 0; i < items.size(); ++i)
    {
        const auto itemColour = (std::size_t) i < colours.size() ? juce::Colour ((juce::uint32) colours[(std::size_t) i]) : colour;
        comboBox->getRootMenu()->addColouredItem (i + 1, items[i], itemColour, true, false);
    }
    comboBox->setSelectedId (selectedId, juce::dontSendNotification);
}

void DropdownListContainer::setItemColours (const std::vector<int>& colours)
{
    useItemColours = true;
    fillComboBox (colours, accentColour);
}

void DropdownListContainer::attach (juce::AudioProcessorValueTreeState& state)
{
    if (boundParameter == nullptr)
    {
        // With no parameter nothing calls parameterChanged, but flagging a refresh still shows the
        // text of item 0, the initial index.
        pendingRefresh.store (true);
        return;
    }
    hostParameter = StateBinding::bind (state, boundParameter->id, *this);
    parameterState = &state;
}

void DropdownListContainer::parameterChanged (const juce::String&, float newValue)
{
    // Rounds the plain value to the nearest index, so 2.4 selects item 2.
    selectedIndex.store ((int) std::lround (newValue));
    pendingRefresh.store (true);
}

void DropdownListContainer::refresh()
{
    if (! pendingRefresh.exchange (false))
        return;
    const int index = selectedIndex.load();
    valueLabel->setText (items[index], juce::dontSendNotification); // empty outside the list
    comboBox->setSelectedId (index + 1, juce::dontSendNotification);
}

void DropdownListContainer::itemPicked()
{
    const int index = comboBox->getSelectedId() - 1;
    selectedIndex.store (index);
    // Skips the write when the parameter already holds the picked value, so no undo step is made
    // for it.
    if (hostParameter != nullptr && ParameterEdits::plainValue (hostParameter) != (float) index)
        ClickEdit::write (parameterState, hostParameter, (float) index);
}

void DropdownListContainer::step (int delta)
{
    const int count = items.size();
    if (count == 0)
        return;
    // The double modulo keeps negative sums in range: index 0, delta -1 and four items give (-1 %
    // 4 + 4) % 4 = 3.
    const int index = ((selectedIndex.load() + delta) % count + count) % count;
    selectedIndex.store (index);
    ClickEdit::write (parameterState, hostParameter, (float) index);
}

void DropdownListContainer::setAccentColour (juce::Colour colour)
{
    // Runs before the base call, while accentColour still holds the old colour, so an unchanged
    // colour skips the refill.
    if (! useItemColours && colour != accentColour)
        fillComboBox ({}, colour);
    UIContainer::setAccentColour (colour);

    const auto shown = dimmed ? colour.withAlpha ((juce::uint8) 0x66) : colour;
    comboLookAndFeel.itemColour = shown;
    valueLabel->setColour (juce::Label::textColourId, shown);
    for (auto* arrow : { previousButton.get(), nextButton.get() })
    {
        arrow->arrowColour = shown;
        arrow->repaint();
    }
}

void DropdownListContainer::setDimmed (bool shouldBeDimmed)
{
    UIContainer::setDimmed (shouldBeDimmed);
    // Reapplies the current accent so the dimmed alpha is set or removed. The refill is skipped
    // because the colour is unchanged.
    setAccentColour (accentColour);
}

void DropdownListContainer::setShowArrows (bool shouldShowArrows)
{
    showArrows = shouldShowArrows;
    previousButton->setVisible (shouldShowArrows);
    nextButton->setVisible (shouldShowArrows);
    resized();
}

void DropdownListContainer::resized()
{
    UIContainer::resized();

    const auto width = (float) getWidth();
    const float lw = lineWidth();
    const float g = 2.0f * lw;
    const float top = currentTitleHeight;
    const float h = (float) getHeight() - top;
    // The arrow width is the smallest of 18 line widths, 80% of the content height and a quarter
    // of the width. Line width 1, height 20 and width 100 give 16.
    const float a = showArrows ? std::min ({ 18.0f * lw, 0.8f * h, 0.25f * width }) : 0.0f;

    previousButton->setBounds ((int) g, (int) top, (int) a, (int) h);
    nextButton->setBounds ((int) (width - a), (int) top, (int) a, (int) h);
    valueLabel->setBounds ((int) (a + g), (int) top, (int) (width - 2.0f * a - 2.0f * g), (int) (h - g));
    // The combo box spans the whole content area, so a click outside the arrows opens the list.
    // The arrows were added after it, so they sit above it and take their own clicks.
    comboBox->setBounds (0, (int) top, (int) width, (int) h);
    valueLabel->setFont (scaledFont());
}
