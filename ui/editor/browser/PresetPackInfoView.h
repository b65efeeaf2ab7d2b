#pragma once

// The left part of the preset browser: the directory of the preset selected last, with its
// artwork, display name, number of presets, description and, when it has one, a small button
// that opens its web page.

#include "presets/PackInfo.h"
#include "ui/graphics/PresetButtonLookAndFeel.h"

#include <juce_gui_basics/juce_gui_basics.h>

#include <memory>

class PresetDirectory;

class PresetPackInfoView : public juce::Component
{
public:
    PresetPackInfoView();
    ~PresetPackInfoView() override;

    // Shows the directory. Its preset list is only read.
    void setDirectory (PresetDirectory* directory);

    // Shows the directory shown last again, counting its presets anew (after a save or delete).
    void refresh();

    void paint (juce::Graphics& g) override;
    void resized() override;

    std::unique_ptr<juce::ImageComponent> artwork;
    std::unique_ptr<juce::Label> nameLabel;
    std::unique_ptr<juce::Label> countLabel;
    std::unique_ptr<juce::Label> descriptionLabel;
    std::unique_ptr<juce::ImageButton> webButton;
    PresetButtonLookAndFeel lookAndFeel;
    juce::URL webUrl;
    const PackInfo* packInfo = nullptr;

private:
    PresetDirectory* directory = nullptr; // the manager's, which outlives the editor

    static juce::Image webButtonImage();

    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (PresetPackInfoView)
};
