#pragma once

// The strip across the top of the editor. Left to right: the product logo, the product name with
// its version (or, once a newer version is known, an update notice in its place), the current
// preset's name between a previous and a next arrow, randomise, undo and redo; at the right end
// a small Help button (once a help page is known) and the brand button.
//
// The logo and product name toggle the About page, the preset name toggles the preset browser;
// the header owns both (OverlaysManager). It relays every browser request to its delegate (the
// editor) and reads the preset manager only to show the current preset's name, with "*" while
// it is modified. Web pages open only as plain http(s) addresses. Message thread only.

#include "ui/editor/OverlaysManager.h"
#include "ui/editor/PluginHeaderDelegate.h"
#include "ui/graphics/PresetButtonLookAndFeel.h"

#include <array>
#include <memory>
#include <string>
#include <vector>

class IconPath;
class PresetManager;

class PluginHeader : public juce::Component,
                     public PresetBrowserDelegate
{
public:
    // `logoSvg` (may be null; not kept) is the product logo; without one `logoImage` stands in.
    // `updatePath` ends the address of the update page.
    PluginHeader (const juce::XmlElement* logoSvg, juce::Image logoImage, juce::Image aboutImage, std::vector<juce::String> categories,
                  bool showsPackInfo, std::string updatePath);
    ~PluginHeader() override;

    void resized() override;

    // The editor's timer: the preset name after a preset change, the Help button once a help page
    // is known, the update notice once a newer version is.
    void refresh();

    // The name shown, with "*" before it while the preset manager says the preset is modified.
    void setPresetName (juce::String name);

    // The browser's list, also walked by the previous and next arrows.
    void setPresets (std::vector<Preset*> newPresets);

    void toggleAbout();
    void toggleBrowser();

    // The neighbouring row of the browser's list, wrapping at both ends; the browser then loads
    // it as if it had been clicked. A preset that cannot be loaded is stepped over, unless the
    // open browser stops to say why; the next step then goes past it.
    void selectNextPreset();
    void selectPreviousPreset();

    // PresetBrowserDelegate
    void directorySelected (PresetDirectory* directory) override;
    juce::Result presetSelected (Preset* preset) override;
    juce::Result savePreset (Preset* preset) override;
    juce::Result savePresetAs (juce::String name, std::vector<juce::String> categories) override;
    juce::Result deletePreset (Preset* preset) override;
    void categoriesChanged (std::vector<juce::String> categories) override;
    void searchTextChanged (juce::String text) override;
    void favouritesChanged (Preset* preset) override;

    std::unique_ptr<OverlaysManager> overlaysManager;
    PresetBrowser* presetBrowser = nullptr; // the manager's
    juce::String helpUrl;
    juce::String newestVersion;
    PresetManager* presetManager = nullptr;
    PluginHeaderDelegate* delegate = nullptr;

    std::unique_ptr<juce::ImageButton> logoButton;
    std::unique_ptr<juce::DrawableButton> logoDrawableButton;
    std::unique_ptr<juce::DrawableButton> helpButton;
    std::unique_ptr<juce::DrawableButton> brandButton;
    std::unique_ptr<juce::TextButton> appNameButton;
    std::unique_ptr<juce::TextButton> updateButton;
    std::unique_ptr<juce::ImageButton> diceButton, undoButton, redoButton;
    AppNameButtonLookAndFeel appNameLookAndFeel;
    std::unique_ptr<juce::Component> presetArea;
    std::unique_ptr<juce::TextButton> presetNameButton;
    PresetButtonLookAndFeel presetButtonLookAndFeel;
    std::unique_ptr<juce::ArrowButton> previousButton, nextButton;
    std::vector<Preset*> presets; // not owned
    juce::String lastSaveAsName;

private:
    void selectRow (int row);
    void stepThroughPresets (int direction);
    juce::Result checkStillLoaded (const Preset* preset) const;

    std::unique_ptr<juce::Drawable> logoDrawing, helpDrawing, brandDrawing;

    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (PluginHeader)
};

// The path stroked white into a transparent size x size picture, size / 30 x weight wide.
juce::Image renderIconImage (juce::Path path, float size, float weight);

// Three integers separated by single characters ("1.10.0"); a part that cannot be read is 0.
std::array<int, 3> parseVersion (const juce::String& text);

// The web page that offers the newer version: the maker's update page followed by `path`.
juce::URL updatePage (const std::string& path);
