/*
 * Shows one toggle button per option in a single radio group and keeps them in step with the
 * parameter both ways. A click turns the option's value into what the parameter holds and writes
 * it through ClickEdit. parameterChanged, registered by attach, turns a new value back into an
 * index and raises a flag. refresh then lights that button on the message thread without sending a
 * click, so nothing is written back. resized lays the buttons out as a column or a row under the
 * title.
 */
#include "ui/controls/RadioContainer.h"

#include "engine/parameters/Parameter.h"
#include "ui/controls/ClickEdit.h"
#include "ui/controls/StateBinding.h"
#include "ui/graphics/EditorMetrics.h"

#include <cmath>

RadioContainer::RadioContainer (Parameter* boundParameter, std::string titleText, std::vector<std::string> labels)
    : UIContainer (boundParameter, std::move (titleText))
{
    refreshOnTimer = true;
    // The look-and-feel starts from the base class's current accent and dim state; later changes
    // arrive through setAccentColour and setDimmed.
    lookAndFeel.accentColour = accentColour;
    lookAndFeel.dimmed = dimmed;

    if (! labels.empty())
    {
        for (std::size_t i = 0; i < labels.size(); ++i)
            addOption ((int) i, juce::String::fromUTF8 (labels[i].c_str()));
    }
    else if (boundParameter != nullptr && boundParameter->textFunction != nullptr)
    {
        // A range of 0..3 gives four options, valued 0 to 3, each named by the text function.
        for (int i = (int) boundParameter->minimum; (float) i <= boundParameter->maximum; ++i)
            addOption (i, juce::String::fromUTF8 (boundParameter->textFunction (i).c_str()));
    }
}

RadioContainer::~RadioContainer()
{
    // The listener counts the buttons, on any thread: it goes before they do.
    if (parameter != nullptr)
        StateBinding::unbind (parameterState, parameter->id, *this);
    // Each button is detached from the look-and-feel before it is freed.
    for (auto& button : buttons)
        button->setLookAndFeel (nullptr);
    buttons.clear();
}

void RadioContainer::addOption (int value, const juce::String& text)
{
    auto button = std::make_unique<LeftClickOnly<juce::ToggleButton>>();
    addAndMakeVisible (*button);
    button->setLookAndFeel (&lookAndFeel);
    button->setButtonText (text);
    // All buttons share group 1, so lighting one turns the others off.
    button->setRadioGroupId (1);
    button->setClickingTogglesState (true);
    button->onClick = [this, b = button.get(), value] { optionClicked (*b, value); };
    buttons.push_back (std::move (button));
    optionValues.push_back (value);
}

void RadioContainer::optionClicked (juce::Button& button, int value)
{
    // The radio group switching the previous option off sends its click too.
    if (button.getState() == juce::Button::buttonNormal)
        return;

    const int count = optionCount();
    // When normalised with four options, value 2 writes 2 / 3 ≈ 0.667, and a single option writes
    // 0; otherwise the value itself is written.
    const float x = normalised ? (count > 1 ? (float) value / (float) (count - 1) : 0.0f) : (float) value;
    ClickEdit::write (parameterState, hostParameter, x);
}

void RadioContainer::attach (juce::AudioProcessorValueTreeState& state)
{
    if (parameter == nullptr)
        return;

    // hostParameter is where clicks write; without attach it stays null.
    hostParameter = StateBinding::bind (state, parameter->id, *this);
    parameterState = &state;
}

void RadioContainer::parameterChanged (const juce::String&, float newValue)
{
    const int count = optionCount();
    // When normalised with four options, 0.667 gives lround(2.0) = 2. Otherwise the first option's
    // value is subtracted: for a range of 1..4, the value 3 is index 2.
    if (normalised)
        selectedIndex.store ((int) std::lround ((float) (count - 1) * newValue));
    else
        selectedIndex.store ((int) newValue - (optionValues.empty() ? 0 : optionValues.front()));
    // Only atomics are touched here; the buttons change in refresh.
    pendingRefresh.store (true);
}

void RadioContainer::refresh()
{
    // The exchange clears the flag, so each change lights a button once; an index outside the
    // options is ignored.
    if (! pendingRefresh.exchange (false))
        return;
    const int index = selectedIndex.load();
    if (index >= 0 && index < optionCount())
        buttons[(std::size_t) index]->setToggleState (true, juce::dontSendNotification);
}

void RadioContainer::setAccentColour (juce::Colour colour)
{
    UIContainer::setAccentColour (colour);
    lookAndFeel.accentColour = colour;
}

void RadioContainer::setDimmed (bool shouldBeDimmed)
{
    UIContainer::setDimmed (shouldBeDimmed);
    lookAndFeel.dimmed = shouldBeDimmed;
    // The look-and-feel reads the dim state when drawing, so the buttons need a repaint.
    repaint();
}

void RadioContainer::setHorizontal (bool optionsSideBySide)
{
    horizontal = optionsSideBySide;
    // Both setters lay the buttons out again at once.
    resized();
}

void RadioContainer::setNarrowButtons (bool shouldBeNarrow)
{
    narrowButtons = shouldBeNarrow;
    resized();
}

void RadioContainer::setIconMode (bool shouldDrawIcons)
{
    lookAndFeel.drawIcon = shouldDrawIcons;
}

void RadioContainer::resized()
{
    UIContainer::resized();

    const int n = optionCount();
    if (n == 0)
        return;

    const float pl = paddingLeft(), pr = paddingRight(), pt = paddingTop(), pb = paddingBottom();
    const float cth = currentTitleHeight;
    // Buttons are separated by half a line width.
    const float gap = 0.5f * lineWidth();
    const auto width = (float) getWidth(), height = (float) getHeight();
    const float gaps = (float) (n - 1) * gap;

    // In a row, the inner width is shared among n buttons after the gaps. In a column, each button
    // takes the full inner width, and narrow buttons are capped at the height below the title.
    float w = horizontal ? (width - (pl + pr) - gaps) / (float) n : width - (pl + pr);
    if (! horizontal && narrowButtons)
        w = std::min (w, height - cth);
    // In a column of 3 options with height 120, title 20, top and bottom padding 5 each and gap 1,
    // each button is (120 - 20 - 10 - 2) / 3 ≈ 29.3 high.
    const float h = horizontal ? (height - cth) - (pt + pb) : ((height - cth) - (pt + pb) - gaps) / (float) n;

    for (int i = 0; i < n; ++i)
    {
        const auto fi = (float) i;
        // Column buttons are centred across the full width, so a narrowed button sits in the
        // middle.
        const float x = horizontal ? fi * w + fi * gap + pl : (width - w) * 0.5f;
        const float y = horizontal ? pt + cth : pt + cth + fi * h + fi * gap;
        buttons[(std::size_t) i]->setBounds ((int) x, (int) y, (int) w, (int) h);
    }
}
