#pragma once

// A block of toggle buttons, one per preset category, with a multi-select selection kept in lower
// case: the browser's category filter (which tells its delegate after every toggle) and the
// save-as dialog's category chooser (read when the dialog is submitted).
//
// The buttons go either in wrapped, centred rows (the filter) or in one row with widths in
// proportion to their texts (the dialog). The owner asks computeRows() for the number of rows at
// the width it is about to give, sizes the selector from it, then sets the bounds.

#include "ui/graphics/PresetButtonLookAndFeel.h"

#include <juce_gui_basics/juce_gui_basics.h>

#include <memory>
#include <vector>

class CategoriesSelectorDelegate
{
public:
    virtual ~CategoriesSelectorDelegate() = default;

    // The whole selection after a toggle, in lower case.
    virtual void categoriesChanged (std::vector<juce::String> selected) = 0;
};

// A button's place in the row layout: x from the left edge, the row index and the width.
struct CategoryCell
{
    juce::ToggleButton* button = nullptr;
    float x = 0.0f;
    float row = 0.0f;
    float width = 0.0f;
};

class CategoriesSelector : public juce::Component
{
public:
    CategoriesSelector();
    ~CategoriesSelector() override;

    // Appends one toggle button per category, reading the category upper-cased.
    void setCategories (std::vector<juce::String> categories);

    // Turns on exactly the buttons whose lower-cased text is in `selected` and takes `selected` as
    // the selection, entries without a button included. Tells nobody.
    void setSelectedCategories (std::vector<juce::String> selected);

    // Lays the buttons out in rows for `width` and returns the number of rows (0 without buttons).
    size_t computeRows (float width);

    // Places the buttons from the rows computed last; the rows share the height equally.
    void resized() override;

    CategoriesSelectorDelegate* delegate = nullptr;
    std::vector<juce::String> selectedCategories;
    bool singleRow = false;
    PresetButtonLookAndFeel lookAndFeel;
    std::vector<std::unique_ptr<juce::ToggleButton>> buttons;
    juce::Rectangle<int> area;
    std::vector<std::vector<CategoryCell>> rows;

private:
    void toggled (juce::ToggleButton& button, const juce::String& category);

    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (CategoriesSelector)
};
