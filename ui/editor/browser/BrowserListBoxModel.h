#pragma once

// The model of both browser lists, the directories and the presets: one row per preset-model
// object, drawn in alternating shades (the accent when highlighted) with a BrowserListBoxItem. It
// tells its owner when a row becomes selected and when a favourite star was toggled.
//
// The objects are borrowed from the preset manager; the owner replaces them (setItems) whenever
// the manager's list changes, so no row outlives the object it shows.

#include "ui/editor/browser/BrowserListBoxItem.h"

#include <vector>

class BrowserListBoxModel;

class BrowserListBoxModelDelegate
{
public:
    virtual ~BrowserListBoxModelDelegate() = default;

    virtual void itemSelected (BrowserListBoxModel* model, PresetObject* item, int row) = 0;
    virtual void favouriteChanged (Preset* preset) = 0;
};

class BrowserListBoxModel : public juce::ListBoxModel,
                            public BrowserListBoxItemDelegate
{
public:
    BrowserListBoxModel() = default;

    void setItems (std::vector<PresetObject*> newItems);

    // The first row showing `object`; -1 when none does.
    int indexOf (const PresetObject* object) const;

    int getNumRows() override;
    void paintListBoxItem (int row, juce::Graphics& g, int width, int height, bool rowIsSelected) override;
    juce::Component* refreshComponentForRow (int row, bool isRowSelected, juce::Component* existing) override;
    void selectedRowsChanged (int lastRowSelected) override;

    void favouriteChanged (Preset* preset) override;

    BrowserListBoxModelDelegate* delegate = nullptr;
    std::vector<PresetObject*> items;

    // Which row is drawn in the accent: the selected one, or, when `highlightsSelection` is off,
    // the row showing `highlightedItem`. The preset list highlights the loaded preset, which the
    // selection leaves when a preset fails to load (the keys go on from the selected row).
    bool highlightsSelection = true;
    const PresetObject* highlightedItem = nullptr;

private:
    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (BrowserListBoxModel)
};
