/*
 * Builds one radio toggle button per page name in setPages() and lays them out in equal widths
 * inside a one-pixel margin. Clicks reach the delegate only from the button being turned on. All
 * buttons share one look-and-feel member, styled in the constructor.
 */
#include "ui/editor/PageSelector.h"

#include "ui/graphics/Palette.h"

#include <algorithm>

PageSelector::PageSelector (PageSelectorDelegate* owner) : delegate (owner)
{
    applyStyle (buttonLookAndFeel);
}

void PageSelector::applyStyle (ButtonLookAndFeel& lf)
{
    lf.useCustomColours = true;
    lf.onTextColour = Palette::background;
    lf.offTextColour = juce::Colours::white;
    lf.onBoxColour = Palette::text;
    lf.offBoxColour = Palette::accent;
    lf.squareBox = false;
    lf.outlineWhenOff = false;
    lf.gradientWhenOff = true;
    lf.heightFromButton = true;
}

PageSelector::~PageSelector()
{
    // buttonLookAndFeel is declared after buttons, so it would be destroyed before them. The
    // buttons are therefore detached from it and destroyed here first.
    for (auto& button : buttons)
        button->setLookAndFeel (nullptr);
    buttons.clear();
}

void PageSelector::setPages (const std::vector<std::string>& names, int selectedIndex)
{
    // Each call appends new buttons after any existing ones.
    for (size_t i = 0; i < names.size(); ++i)
    {
        auto button = std::make_unique<juce::ToggleButton> (juce::String::fromUTF8 (names[i].c_str()));
        button->setLookAndFeel (&buttonLookAndFeel);
        // Sharing radio group 1 keeps at most one page button on at a time.
        button->setRadioGroupId (1);
        button->setClickingTogglesState (true);
        // Clicked only: a button keeping the keyboard focus would click again on a later Return.
        button->setWantsKeyboardFocus (false);
        button->setMouseClickGrabsKeyboardFocus (false);
        // The initial state is set without a notification, so building the buttons selects no page
        // through the delegate.
        if ((int) i == selectedIndex)
            button->setToggleState (true, juce::dontSendNotification);
        const int index = (int) i;
        // The group calls the button it turns off too; only the one turned on chose a page.
        auto* self = button.get();
        button->onClick = [this, index, self] {
            if (delegate != nullptr && self->getToggleState())
                delegate->pageSelected (index);
        };
        addAndMakeVisible (*button);
        buttons.push_back (std::move (button));
    }
    // The new buttons are laid out at once, without waiting for the next size change.
    resized();
}

void PageSelector::resized()
{
    if (buttons.empty())
        return;

    // For example, a width of 302 leaves 300; three buttons are then 100 pixels wide each and
    // start at x 1, 101 and 201.
    const float w = (float) std::max (0, getWidth() - 2);
    const int h = std::max (0, getHeight() - 2);
    const float each = w / (float) buttons.size();
    for (size_t i = 0; i < buttons.size(); ++i)
        buttons[i]->setBounds ((int) (1.0f + (float) i * each), 1, (int) each, h);
}
