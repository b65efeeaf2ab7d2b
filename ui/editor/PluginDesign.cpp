/*
 * Holds the design size and scale range, and in build() asks the product's overrides for its
 * pages, controls and header contents. The pages and controls are kept for the editor to read; the
 * rest is passed into a header that the design then owns. getItemColour shows the item "None" in
 * the background colour.
 */
#include "ui/editor/PluginDesign.h"

#include "ui/editor/Page.h"
#include "ui/editor/PluginHeader.h"
#include "ui/graphics/Palette.h"

PluginDesign::PluginDesign (int designWidth, int designHeight, float smallestScale, float largestScale)
    : width (designWidth), height (designHeight), minScale (smallestScale), maxScale (largestScale)
{
}

PluginDesign::~PluginDesign() = default;

juce::Colour PluginDesign::getItemColour (std::string name)
{
    return name == "None" ? Palette::background : Palette::text;
}

void PluginDesign::build (std::string pluginIdentifier)
{
    // Pages are made before controls, and both are made before any of the header's inputs are
    // read.
    pages = createPages();
    controls = createControls();

    const bool packInfo = showsPackInfo();
    auto categories = getPresetCategories();
    auto aboutImage = getAboutImage();
    auto logoImage = getLogoImage();
    // This pointer belongs to the product design; the header only reads the document it points to.
    const auto* logo = getLogoDrawable();

    header = std::make_unique<PluginHeader> (logo, logoImage, aboutImage, std::move (categories), packInfo, std::move (pluginIdentifier));
}
