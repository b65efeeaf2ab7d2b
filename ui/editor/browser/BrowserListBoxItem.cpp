/*
 * A list row that passes its object on to the icon button and draws the object's name to the right
 * of it. setItem decides for each object whether the button takes clicks. The button's click comes
 * back through favouriteToggled, which writes the flag on the preset and then tells the delegate.
 */
#include "ui/editor/browser/BrowserListBoxItem.h"

#include "presets/Preset.h"
#include "ui/graphics/EmbeddedFonts.h"

BrowserListBoxItem::BrowserListBoxItem (BrowserListBoxItemDelegate* itemDelegate)
    : delegate (itemDelegate), button (std::make_unique<BrowserItemButton>())
{
    addAndMakeVisible (*button);
    setInterceptsMouseClicks (false, true);
}

void BrowserListBoxItem::setItem (PresetObject* newItem)
{
    item = newItem;
    button->item = newItem;
    if (newItem == nullptr)
        return;

    if (newItem->isDirectory != 0)
    {
        button->setEnabled (false);
        // The button is disabled and also ignores the mouse, so a click on a directory's icon
        // falls through to the list box and selects the row.
        button->setInterceptsMouseClicks (false, false);
    }
    else
    {
        button->setEnabled (true);
        button->setInterceptsMouseClicks (true, true);
        // dontSendNotification: a recycled row showing a new preset must not look like the user
        // toggling the star.
        button->setToggleState (static_cast<Preset*> (newItem)->favourite, juce::dontSendNotification);
    }
    // The handler is set again on every call. It reads `item` when clicked, so it acts on whatever
    // object the row shows at that moment.
    button->onClick = [this] { favouriteToggled(); };
    repaint();
}

void BrowserListBoxItem::favouriteToggled()
{
    if (item == nullptr || item->isDirectory != 0)
        return;

    auto* preset = static_cast<Preset*> (item);
    preset->setFavourite (button->getToggleState());
    if (delegate != nullptr)
        delegate->favouriteChanged (preset);
}

void BrowserListBoxItem::resized()
{
    // The button is a square one pixel in from the top, left and bottom. For example, a row 24
    // high gets a 22 x 22 button at (1, 1).
    const int side = juce::jmax (0, getHeight() - 2);
    button->setBounds (1, 1, side, side);
}

void BrowserListBoxItem::paint (juce::Graphics& g)
{
    if (item == nullptr)
        return;

    const float s = (float) (getHeight() - 2);
    g.setColour (juce::Colours::white);
    g.setFont (EmbeddedFonts::lightFont().withHeight (0.75f * (float) getHeight()));
    // With height 24, s = 22: the text starts at x 28 and its width ends exactly at the right
    // edge. The final argument adds an ellipsis when the name is too long.
    g.drawText (item->name, (int) (s + 6.0f), 1, (int) ((float) (getWidth() - 6) - s), getHeight() - 2, juce::Justification::left, true);
}
