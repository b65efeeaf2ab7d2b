/*
 * Paints the row icon for the object in `item`. For a directory, paintDirectoryIcon picks the
 * symbol by the directory's pack kind. For a preset, it draws a star outline that is filled when
 * the preset is a favourite and drawn a shade darker under the mouse or while pressed. Both
 * branches end in the same stroke of `path`, so the pack symbol is outlined there and the filled
 * FAVOURITES star gets an outline on top of its fill.
 */
#include "ui/editor/browser/BrowserItemButton.h"

#include "presets/FactoryContent.h"
#include "presets/Preset.h"
#include "presets/PresetDirectory.h"
#include "ui/graphics/EditorMetrics.h"
#include "ui/graphics/IconPath.h"

namespace
{
// The USER image the preset library embeds, decoded once and kept by JUCE's image cache.
juce::Image userImage()
{
    // When no image data is embedded, an invalid image comes back, and the caller checks isValid
    // before drawing.
    const auto data = userPresetsImage();
    if (data.data == nullptr)
        return {};
    return juce::ImageCache::getFromMemory (data.data, (int) data.size);
}
} // namespace

void BrowserItemButton::paint (juce::Graphics& g)
{
    if (item == nullptr)
        return;

    const auto w = (float) getWidth();
    const auto h = (float) getHeight();
    g.setColour (juce::Colours::white);
    juce::Path path;

    // Any nonzero value marks a directory; the casts below rely on this flag to tell a
    // PresetDirectory from a Preset.
    if (item->isDirectory != 0)
    {
        paintDirectoryIcon (g, static_cast<PresetDirectory*> (item)->packInfo.kind, path);
    }
    else
    {
        const auto* preset = static_cast<Preset*> (item);
        if (isOver() || isDown())
            g.setColour (juce::Colours::white.darker (0.2f));
        // The star spans the whole button, from its origin to its width and height.
        path = StarPath().createPath (0.0f, 0.0f, w, h);
        if (preset->favourite)
            g.fillPath (path);
    }

    g.strokePath (path, juce::PathStrokeType (lineWidth(), juce::PathStrokeType::curved, juce::PathStrokeType::butt));
}

void BrowserItemButton::paintDirectoryIcon (juce::Graphics& g, int kind, juce::Path& path)
{
    const auto w = (float) getWidth();
    const auto h = (float) getHeight();

    switch (kind)
    {
        case userDirectoryKind:
            if (const auto image = userImage(); image.isValid())
                g.drawImage (image, 0, 0, getWidth(), getHeight(), 0, 0, image.getWidth(), image.getHeight());
            break;
        case favouritesDirectory:
            // The star is centred at (h/2, h/2), which is the middle of the square button the row
            // gives it. For example, h = 20 gives radii 3 and 7 around (10, 10).
            path.addStar ({ h / 2.0f, h / 2.0f }, 5, 0.15f * h, 0.35f * h, 0.0f);
            g.fillPath (path);
            break;
        case packDirectory:
            // The path is only built here; paint strokes it after this returns.
            path = PresetPackPath().createPath (0.0f, 0.0f, w, h);
            break;
        default: // ALL: no icon
            break;
    }
}
