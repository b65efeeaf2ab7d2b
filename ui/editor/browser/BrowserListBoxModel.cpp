/*
 * Holds the borrowed object pointers for one list box and answers the list's questions from them:
 * the row count, the row backgrounds and a BrowserListBoxItem for each row. A row selection goes
 * to the delegate together with that row's object. Star toggles arrive here because the model is
 * the items' delegate, and they are passed on unchanged.
 */
#include "ui/editor/browser/BrowserListBoxModel.h"

#include "ui/graphics/Palette.h"

#include <algorithm>

void BrowserListBoxModel::setItems (std::vector<PresetObject*> newItems)
{
    items = std::move (newItems);
}

int BrowserListBoxModel::indexOf (const PresetObject* object) const
{
    const auto found = std::find (items.begin(), items.end(), object);
    return found != items.end() ? (int) std::distance (items.begin(), found) : -1;
}

int BrowserListBoxModel::getNumRows()
{
    return (int) items.size();
}

void BrowserListBoxModel::paintListBoxItem (int row, juce::Graphics& g, int width, int height, bool rowIsSelected)
{
    // Rows past the end of the items get no background.
    if (! juce::isPositiveAndBelow (row, (int) items.size()))
        return;

    // With highlightsSelection off, the selection is ignored here and only the row holding
    // highlightedItem gets the accent.
    if (highlightsSelection ? rowIsSelected : items[(size_t) row] == highlightedItem)
        g.setColour (Palette::accent);
    else
        g.setColour (Palette::background.brighter (row % 2 == 0 ? 0.04f : 0.08f));
    // The one-pixel inset on every side leaves a gap between rows.
    g.fillRect (1, 1, width - 2, height - 2);
}

juce::Component* BrowserListBoxModel::refreshComponentForRow (int row, bool, juce::Component* existing)
{
    // A component that is not a row item is replaced. The list box keeps whatever component is
    // returned.
    auto* component = dynamic_cast<BrowserListBoxItem*> (existing);
    if (component == nullptr)
    {
        delete existing;
        component = new BrowserListBoxItem (this);
    }

    if (juce::isPositiveAndBelow (row, (int) items.size()))
    {
        component->setItem (items[(size_t) row]);
    }
    else
    {
        // A row past the items is cleared directly, without setItem. A click on its button then
        // does nothing, because favouriteToggled returns on a null item.
        component->item = nullptr;
        component->button->item = nullptr;
        component->repaint();
    }
    return component;
}

void BrowserListBoxModel::selectedRowsChanged (int lastRowSelected)
{
    // When nothing is selected, the row is -1 and the delegate hears nothing.
    if (delegate != nullptr && juce::isPositiveAndBelow (lastRowSelected, (int) items.size()))
        delegate->itemSelected (this, items[(size_t) lastRowSelected], lastRowSelected);
}

void BrowserListBoxModel::favouriteChanged (Preset* preset)
{
    if (delegate != nullptr)
        delegate->favouriteChanged (preset);
}
