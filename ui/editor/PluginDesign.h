#pragma once

// The description an editor window is built from: the window's design size and how far it may
// be scaled, the pages and the coloured sections on them, one control record per parameter
// index, the rules that make controls depend on other parameters, and what the header shows
// (logo, preset categories, pack information). A product derives its own design; the editor
// calls build() once and then reads the results.
//
// Ownership: the design owns the header that build() makes; the product design owns its pages,
// sections and rules, which live as long as the design.

#include "ui/editor/ControlDescriptor.h"
#include "ui/editor/DesignRules.h"

#include <juce_gui_basics/juce_gui_basics.h>

#include <map>
#include <memory>
#include <string>
#include <vector>

class Page;
class PluginHeader;

class PluginDesign
{
public:
    PluginDesign (int designWidth, int designHeight, float smallestScale, float largestScale);
    virtual ~PluginDesign();

    // The same rule objects on every call.
    virtual std::vector<DimmingRule*> getDimmingRules() { return {}; }
    virtual std::vector<SwitchRule*> getSwitchRules() { return {}; }

    // The colour of a destination-list item that names no parameter: "None" (exactly) in the
    // background colour, anything else in the text colour.
    virtual juce::Colour getItemColour (std::string name);

    // How often per second the editor moves values from the audio side into its controls.
    virtual int getRefreshRate() { return 60; }

    virtual std::vector<Page*> createPages() = 0;
    virtual std::map<int, ControlDescriptor> createControls() = 0;
    virtual juce::Image getLogoImage() { return {}; }
    virtual juce::Image getAboutImage() { return {}; }
    virtual const juce::XmlElement* getLogoDrawable() { return nullptr; } // not passed on as owned
    virtual std::vector<juce::String> getPresetCategories() { return {}; }
    virtual bool showsPackInfo() { return false; }

    // Fills `pages` and `controls` and makes the header; the plug-in identifier names the
    // header's update page.
    void build (std::string pluginIdentifier);

    std::vector<Page*> pages;                   // display order; not owned
    std::map<int, ControlDescriptor> controls;  // by parameter index
    std::unique_ptr<PluginHeader> header;
    const int width;
    const int height;
    const float minScale;
    const float maxScale;

private:
    JUCE_DECLARE_NON_COPYABLE (PluginDesign)
};
