#pragma once

// Drop-down lists. The combo box itself draws nothing and places no text: it is an invisible click
// area under its owner's own label. Its popup is tinted with `itemColour`; each item is a cell in
// its own colour (or `itemColour`), dark unless highlighted or ticked, with white text. Long lists
// open in columns of about 20 items.

#include "ui/graphics/CommonLookAndFeel.h"

class ComboBoxLookAndFeel : public CommonLookAndFeel
{
public:
    juce::Colour itemColour = Palette::accent;
    bool largePopupFont = false; // popup text 46 high instead of 22

    void drawPopupMenuBackground (juce::Graphics&, int width, int height) override;
    void drawPopupMenuItem (juce::Graphics&, const juce::Rectangle<int>& area, bool isSeparator, bool isActive,
                            bool isHighlighted, bool isTicked, bool hasSubMenu, const juce::String& text,
                            const juce::String& shortcutKeyText, const juce::Drawable* icon, const juce::Colour* textColour) override;
    void drawPopupMenuSectionHeader (juce::Graphics&, const juce::Rectangle<int>& area, const juce::String& sectionName) override;
    juce::Font getPopupMenuFont() override;

    void drawComboBox (juce::Graphics&, int, int, bool, int, int, int, int, juce::ComboBox&) override {}
    juce::Font getComboBoxFont (juce::ComboBox&) override;
    void positionComboBoxText (juce::ComboBox&, juce::Label&) override {}
    juce::PopupMenu::Options getOptionsForComboBoxPopupMenu (juce::ComboBox&, juce::Label&) override;
};
