#pragma once

// One row of a browser list: the icon button at the left end and the object's name. The row takes
// no clicks itself, so a click on the name reaches the list box (which selects the row) and a
// click on the icon reaches the button only.

#include "ui/editor/browser/BrowserItemButton.h"

#include <memory>

class Preset;

class BrowserListBoxItemDelegate
{
public:
    virtual ~BrowserListBoxItemDelegate() = default;

    // The user toggled the preset's favourite star; its flag is already set.
    virtual void favouriteChanged (Preset* preset) = 0;
};

class BrowserListBoxItem : public juce::Component
{
public:
    explicit BrowserListBoxItem (BrowserListBoxItemDelegate* delegate);

    // Shows `item` (null: nothing). A directory's icon takes no clicks; a preset's star shows
    // and toggles its favourite flag.
    void setItem (PresetObject* item);

    void paint (juce::Graphics& g) override;
    void resized() override;

    BrowserListBoxItemDelegate* delegate = nullptr;
    PresetObject* item = nullptr;
    std::unique_ptr<BrowserItemButton> button;

private:
    void favouriteToggled();

    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (BrowserListBoxItem)
};
