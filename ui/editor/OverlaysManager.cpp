/*
 * Owns the About overlay and the preset browser. It also lists both of them, About page first, in
 * `overlays`, so that toggle() can leave at most one of them visible.
 */
#include "ui/editor/OverlaysManager.h"

OverlaysManager::OverlaysManager (PresetBrowserDelegate* browserDelegate, const juce::XmlElement* logoSvg, juce::Image aboutImage,
                                  bool showsPackInfo, std::vector<juce::String> categories)
    // The About page only reads the logo document.
    : aboutOverlay (std::make_unique<AboutOverlay> (const_cast<juce::XmlElement*> (logoSvg), aboutImage)),
      presetBrowser (std::make_unique<PresetBrowser> (std::move (categories), showsPackInfo))
{
    presetBrowser->delegate = browserDelegate;
    // This non-owning list is what toggle() walks; the unique pointers above keep both overlays
    // alive.
    overlays = { aboutOverlay.get(), presetBrowser.get() };
}

OverlaysManager::~OverlaysManager()
{
    aboutOverlay.reset();
    presetBrowser.reset();
}

void OverlaysManager::toggle (Overlay& target)
{
    const bool wasVisible = target.isVisible();
    // A visible target ends with every overlay hidden; a hidden target ends as the only visible
    // one.
    for (auto* overlay : overlays)
        overlay->setVisible (overlay == &target && ! wasVisible);
}
