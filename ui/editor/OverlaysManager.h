#pragma once

// The header's overlays, of which at most one shows: the About page and the preset browser.

#include "ui/editor/AboutOverlay.h"
#include "ui/editor/browser/PresetBrowser.h"

#include <memory>
#include <vector>

class OverlaysManager
{
public:
    // `logoSvg` (may be null, not kept) draws the About page's logo.
    OverlaysManager (PresetBrowserDelegate* browserDelegate, const juce::XmlElement* logoSvg, juce::Image aboutImage,
                     bool showsPackInfo, std::vector<juce::String> categories);
    virtual ~OverlaysManager();

    // Toggles `target`: shown when it was hidden, every other overlay hidden either way.
    void toggle (Overlay& target);

    std::vector<Overlay*> overlays; // About page, then browser; not owning
    std::unique_ptr<AboutOverlay> aboutOverlay;
    std::unique_ptr<PresetBrowser> presetBrowser;

private:
    JUCE_DECLARE_NON_COPYABLE (OverlaysManager)
};
