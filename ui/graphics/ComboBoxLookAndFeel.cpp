/*
 * Draws only the popup of a drop-down list, since the header leaves the combo box itself blank.
 * The popup background is a tint of itemColour fading downwards. Each item is a translucent cell
 * in its own colour, with white Oswald Light text or an icon. Longer lists are spread over more
 * columns.
 */
#include "ui/graphics/ComboBoxLookAndFeel.h"

#include "ui/graphics/EmbeddedFonts.h"

void ComboBoxLookAndFeel::drawPopupMenuBackground (juce::Graphics& g, int, int height)
{
    g.fillAll (Palette::background);
    // The tint lies over the plain background and runs vertically, strongest at the top and
    // weakest at the menu's bottom edge, so the width is not needed.
    g.setGradientFill (juce::ColourGradient (itemColour.withAlpha ((juce::uint8) 0x40), 0.0f, 0.0f,
                                             itemColour.withAlpha ((juce::uint8) 0x0d), 0.0f, (float) height, false));
    g.fillAll();
}

void ComboBoxLookAndFeel::drawPopupMenuItem (juce::Graphics& g, const juce::Rectangle<int>& area, bool, bool, bool highlighted,
                                             bool ticked, bool, const juce::String& text, const juce::String&,
                                             const juce::Drawable* icon, const juce::Colour* textColour)
{
    // JUCE passes null when an item has no colour of its own, and itemColour is used instead.
    auto colour = textColour != nullptr ? *textColour : itemColour;
    // A ticked item keeps its full colour. Others are brightened when highlighted, or else have
    // each channel halved with alpha kept: the accent 0x00b8f8 becomes 0x005c7c.
    if (! ticked)
        colour = highlighted ? colour.brighter (0.2f)
                             : juce::Colour ((juce::uint8) (colour.getRed() / 2), (juce::uint8) (colour.getGreen() / 2),
                                             (juce::uint8) (colour.getBlue() / 2), colour.getAlpha());
    // Every cell gets the same fixed alpha whatever its state, so the tinted background shows
    // through.
    g.setColour (colour.withAlpha ((juce::uint8) 0xb2));
    g.fillRect (area);

    if (icon != nullptr)
    {
        // An item with an icon shows only the icon, centred and scaled to fit, and its text is
        // skipped.
        icon->drawWithin (g, juce::Rectangle<float> (0.0f, 0.0f, (float) area.getWidth(), (float) area.getHeight()),
                          juce::RectanglePlacement::centred, 1.0f);
        return;
    }
    g.setFont (getPopupMenuFont());
    g.setColour (juce::Colours::white);
    g.drawText (text, area, juce::Justification::centred, true);
}

void ComboBoxLookAndFeel::drawPopupMenuSectionHeader (juce::Graphics& g, const juce::Rectangle<int>& area, const juce::String& name)
{
    g.setFont (getPopupMenuFont());
    g.setColour (juce::Colours::white);
    g.drawText (name, area, juce::Justification::centredLeft, true);
}

juce::Font ComboBoxLookAndFeel::getPopupMenuFont()
{
    // Items and section headers both use this font, so largePopupFont enlarges both.
    return comboBoxBaseFont().withHeight (largePopupFont ? 46.0f : 22.0f);
}

juce::Font ComboBoxLookAndFeel::getComboBoxFont (juce::ComboBox&)
{
    return comboBoxBaseFont().withHeight (20.0f);
}

juce::PopupMenu::Options ComboBoxLookAndFeel::getOptionsForComboBoxPopupMenu (juce::ComboBox& box, juce::Label& label)
{
    // Integer division asks for at least one column up to 19 items, two from 20 and three from 40;
    // for example, 45 items give 45 / 20 + 1 = 3.
    return CommonLookAndFeel::getOptionsForComboBoxPopupMenu (box, label).withMinimumNumColumns (box.getNumItems() / 20 + 1);
}
