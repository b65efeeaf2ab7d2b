/*
 * Builds one toggle button per category and keeps the lower-cased selection in step with them. A
 * click updates selectedCategories and reports the whole list; setSelectedCategories sets both
 * buttons and list without reporting. Layout takes two steps: computeRows fills `rows` with a cell
 * for each button at a given width, and resized only turns those cells into bounds over the
 * current height. computeRows must therefore run before resized for a new width to take effect.
 */
#include "ui/editor/browser/CategoriesSelector.h"

#include "presets/LetterCase.h"
#include "ui/graphics/Palette.h"

#include <algorithm>

namespace
{
// Gives the cells of a row their x positions from `start`, left to right, touching.
void placeRow (std::vector<CategoryCell>& row, float start)
{
    for (auto& cell : row)
    {
        cell.x = start;
        start += cell.width;
    }
}
} // namespace

CategoriesSelector::CategoriesSelector() = default;

CategoriesSelector::~CategoriesSelector()
{
    rows.clear();
    buttons.clear();
}

void CategoriesSelector::setCategories (std::vector<juce::String> categories)
{
    for (const auto& category : categories)
    {
        // The button shows the upper-cased name. toggled lower-cases the original name captured
        // below, and setSelectedCategories lower-cases the button text, so both compare in lower
        // case.
        auto button = std::make_unique<juce::ToggleButton> (upperCase (category));
        button->setColour (juce::TextButton::buttonColourId, Palette::background.brighter (0.04f));
        button->setColour (juce::TextButton::buttonOnColourId, Palette::accent);
        // The off-state text colour starts transparent. PresetBrowser's selectPreset turns it
        // white for the shown preset's categories.
        button->setColour (juce::TextButton::textColourOffId, juce::Colour (0x00000000));
        button->setLookAndFeel (&lookAndFeel);
        auto* raw = button.get();
        // `raw` points at a button this selector owns. Each call appends buttons and keeps the
        // existing ones.
        button->onClick = [this, raw, category] { toggled (*raw, category); };
        addAndMakeVisible (*button);
        buttons.push_back (std::move (button));
    }
}

void CategoriesSelector::toggled (juce::ToggleButton& button, const juce::String& category)
{
    const auto lower = lowerCase (category);
    // Turning a button on appends its category, so the list keeps the order of clicks. Turning it
    // off removes every equal entry.
    if (button.getToggleState())
        selectedCategories.push_back (lower);
    else
        selectedCategories.erase (std::remove (selectedCategories.begin(), selectedCategories.end(), lower), selectedCategories.end());

    if (delegate != nullptr)
        delegate->categoriesChanged (selectedCategories);
}

void CategoriesSelector::setSelectedCategories (std::vector<juce::String> selected)
{
    for (auto& button : buttons)
    {
        // Entries in `selected` must already be lower case to match a button.
        const auto on = std::find (selected.begin(), selected.end(), lowerCase (button->getButtonText())) != selected.end();
        button->setToggleState (on, juce::dontSendNotification);
    }
    selectedCategories = std::move (selected);
}

size_t CategoriesSelector::computeRows (float width)
{
    if (buttons.empty())
        return 0;

    // There is always at least one row to start from, even at width zero.
    rows.assign (1, {});
    // A button's weight is its text length plus one; for example, "BASS" weighs 5.
    auto weight = [] (const juce::ToggleButton& b) { return (float) (b.getButtonText().length() + 1); };

    if (singleRow)
    {
        float total = 0.0f;
        for (const auto& button : buttons)
            total += weight (*button);

        float x = 0.0f;
        for (const auto& button : buttons)
        {
            // The widths are in proportion to weight and add up to the full width. For example,
            // weights 5 and 15 at width 200 give widths 50 and 150, at x 0 and 50.
            const float w = weight (*button) / total * width;
            rows[0].push_back ({ button.get(), x, 0.0f, w });
            x += w;
        }
        return rows.size();
    }

    // Wrapped: a row takes buttons while their widths stay below the width; each row is centred.
    float used = 0.0f;
    float row = 0.0f;
    for (size_t i = 0; i < buttons.size(); ++i)
    {
        // A weight of 8.5 takes a third of the width. At width 300, "BASS" (weight 5) is 5 / 8.5 *
        // 100, about 58.8 wide.
        const float w = weight (*buttons[i]) / 8.5f * width / 3.0f;
        // A button that would reach or pass the width starts a new row, after the full row has
        // been centred.
        if (used + w >= width)
        {
            // placeRow overwrites the provisional x values with centred ones, splitting the
            // leftover width equally on both sides.
            placeRow (rows.back(), (width - used) * 0.5f);
            used = 0.0f;
            row += 1.0f;
            rows.emplace_back();
        }

        // x holds the running offset only until placeRow centres the row.
        rows.back().push_back ({ buttons[i].get(), used, row, w });
        // No later button closes the last row, so it is centred here.
        if (i + 1 == buttons.size())
            placeRow (rows.back(), (width - (used + w)) * 0.5f);
        used += w;
    }
    return rows.size();
}

void CategoriesSelector::resized()
{
    area = getLocalBounds();
    // With no rows, rowCount is zero but the loop has no cells, so nothing divides by it.
    const float rowCount = (float) rows.size();
    // Row r of n starts at r/n of the height and is height/n tall. For example, height 90 with 3
    // rows puts row 1 at y 30, 30 high.
    for (const auto& row : rows)
        for (const auto& cell : row)
            cell.button->setBounds ((int) ((float) area.getX() + cell.x),
                                    (int) (cell.row / rowCount * (float) area.getHeight() + (float) area.getY()),
                                    (int) cell.width,
                                    (int) ((float) area.getHeight() * (1.0f / rowCount)));
}
