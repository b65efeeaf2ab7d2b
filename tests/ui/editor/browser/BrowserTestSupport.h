#pragma once

// Shared by the browser tests: the product's preset categories, rows found and clicked by name,
// and a relay that does what the editor does with the browser's requests, on a real processor's
// preset manager.

#include "DesktopWindow.h"
#include "juce/MessageLoop.h"

#include "ui/editor/browser/PresetBrowser.h"

#include "processor/PluginProcessor.h"

#include <vector>

namespace editortest
{
inline std::vector<juce::String> productCategories()
{
    return { "Arpeggiator", "Bass", "Drum", "Experimental", "Fxs", "Lead", "Mpe" };
}

inline std::vector<juce::String> namesOf (const BrowserListBoxModel& model)
{
    std::vector<juce::String> names;
    for (auto* item : model.items)
        names.push_back (item->name);
    return names;
}

// The row of the entry named `name`, scrolled into view.
inline BrowserListBoxItem& rowNamed (juce::ListBox& list, BrowserListBoxModel& model, const juce::String& name)
{
    const auto names = namesOf (model);
    const auto index = (int) std::distance (names.begin(), std::find (names.begin(), names.end(), name));
    EXPECT_LT (index, (int) names.size()) << name.toStdString() << " is not listed";
    list.scrollToEnsureRowIsOnscreen (index);
    auto* component = dynamic_cast<BrowserListBoxItem*> (list.getComponentForRowNumber (index));
    EXPECT_NE (component, nullptr);
    return *component;
}

// A click on a row's name.
inline void clickRowNamed (DesktopWindow& window, juce::ListBox& list, BrowserListBoxModel& model, const juce::String& name)
{
    const auto names = namesOf (model);
    if (std::find (names.begin(), names.end(), name) == names.end())
    {
        ADD_FAILURE() << name << " is not listed";
        return;
    }
    auto& item = rowNamed (list, model, name);
    window.click (item, { item.getWidth() / 2, item.getHeight() / 2 });
}

// The lines of text drawn in a picture: bands of rows holding reddish pixels, as the coral of a
// dialog's reason.
inline int linesOfReason (const juce::Image& image)
{
    int lines = 0;
    bool inLine = false;
    for (int y = 0; y < image.getHeight(); ++y)
    {
        bool ink = false;
        for (int x = 0; x < image.getWidth() && ! ink; ++x)
        {
            const auto pixel = image.getPixelAt (x, y);
            ink = pixel.getRed() - pixel.getBlue() > 60;
        }
        lines += ink && ! inLine ? 1 : 0;
        inLine = ink;
    }
    return lines;
}

// Types into a text field as a person would: the field's text is replaced and its change
// messages are served. A person types after the messages of the last change were served
// (JUCE 7.0.5's text editor puts back the text of a setText whose change message is still
// queued).
inline void typeInto (juce::TextEditor& field, const juce::String& text)
{
    runMessageLoop (20);
    field.selectAll();
    field.insertTextAtCaret (text);
    runMessageLoop (40);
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
        if (auto* selected = manager.getSelectedPreset())
            browser.selectPreset (selected);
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

    juce::Result presetSelected (Preset* preset) override
    {
        ++loadRequests;
        manager.lastError.clear();
        if (! manager.loadPreset (preset))
            return manager.lastError.isEmpty() ? juce::Result::ok() : juce::Result::fail (manager.lastError);
        browser.selectPreset (manager.getSelectedPreset());
        return juce::Result::ok();
    }

    juce::Result savePreset (Preset* preset) override
    {
        if (preset == nullptr || preset != manager.getCurrentPreset() || preset->kind != userFile)
            return juce::Result::fail ("Only the loaded user preset can be overwritten.");
        if (! manager.saveOverUserPreset (preset))
            return juce::Result::fail (manager.lastError);
        refreshPresetList();
        return juce::Result::ok();
    }

    juce::Result savePresetAs (juce::String name, std::vector<juce::String> categories) override
    {
        if (! manager.saveUserPreset (name, categories))
            return juce::Result::fail (manager.lastError);
        refreshPresetList();
        return juce::Result::ok();
    }

    juce::Result deletePreset (Preset* preset) override
    {
        if (preset != manager.getCurrentPreset())
            return juce::Result::fail ("Only the loaded preset can be deleted.");
        if (! manager.deleteUserPreset (preset))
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

    void favouritesChanged (Preset* preset) override
    {
        manager.setFavourite (preset, preset->favourite);
        refreshPresetList();
    }

    PluginProcessor& processor;
    PresetManager& manager;
    PresetBrowser& browser;
    int loadRequests = 0;
};
} // namespace editortest
