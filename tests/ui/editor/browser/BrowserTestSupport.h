#pragma once

// Shared by the browser tests: the product's preset categories, a recording delegate for the
// parts that tell their owner, and a relay that does what the editor does with the browser's
// requests, on a real processor's preset manager.

#include "ui/editor/browser/PresetBrowser.h"

#include "processor/PluginProcessor.h"

#include <vector>

namespace editortest
{
inline std::vector<juce::String> productCategories()
{
    return { "Arpeggiator", "Bass", "Drum", "Experimental", "Fxs", "Lead", "Mpe" };
}

// Forwards the browser's requests to the preset manager and hands the lists back, as the editor
// does (through the header).
class ManagerRelay : public PresetBrowserDelegate
{
public:
    ManagerRelay (PluginProcessor& p, PresetBrowser& b) : processor (p), manager (p.getPresetManager()), browser (b)
    {
        browser.delegate = this;
        browser.categoriesSelector->setSelectedCategories (manager.selectedCategories);
        browser.setDirectories (manager.directories);
        refreshPresetList();
    }

    ~ManagerRelay() override { browser.delegate = nullptr; }

    void refreshPresetList()
    {
        browser.setPresets (manager.getFilteredPresets());
        if (manager.selectedPreset != nullptr)
            browser.selectPreset (manager.selectedPreset);
    }

    // The header's preset name closes the browser: the stored favourites are read again.
    void browserClosed()
    {
        browser.setVisible (false);
        processor.reloadFavourites();
        refreshPresetList();
    }

    void directorySelected (PresetDirectory* directory) override
    {
        manager.selectedDirectory = directory;
        refreshPresetList();
    }

    void presetSelected (Preset* preset) override
    {
        ++loadRequests;
        if (manager.loadPreset (preset) && manager.selectedPreset != nullptr)
            browser.selectPreset (manager.selectedPreset);
    }

    juce::Result savePreset() override
    {
        auto* current = manager.getCurrentPreset();
        if (current == nullptr || current->kind != userFile)
            return juce::Result::fail ("Only a user preset can be overwritten.");
        return savePresetAs (current->name, manager.getCategories (current));
    }

    juce::Result savePresetAs (juce::String name, std::vector<juce::String> categories) override
    {
        if (! manager.saveUserPreset (name, categories))
            return juce::Result::fail (manager.lastError);
        refreshPresetList();
        return juce::Result::ok();
    }

    juce::Result deletePreset() override
    {
        if (! manager.deleteUserPreset (manager.getCurrentPreset()))
            return juce::Result::fail (manager.lastError);
        browser.setPresets (manager.getFilteredPresets());
        return juce::Result::ok();
    }

    void categoriesChanged (std::vector<juce::String> categories) override
    {
        manager.selectedCategories = categories;
        refreshPresetList();
    }

    void searchTextChanged (juce::String text) override
    {
        manager.searchText = text;
        refreshPresetList();
    }

    void favouritesChanged (Preset*) override
    {
        refreshPresetList();
        manager.storeFavourites();
    }

    PluginProcessor& processor;
    PresetManager& manager;
    PresetBrowser& browser;
    int loadRequests = 0;
};
} // namespace editortest
