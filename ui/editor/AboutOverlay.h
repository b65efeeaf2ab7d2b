#pragma once

// The About page: an overlay that darkens everything it covers and shows, in its upper half, the
// product logo with the product name and version, and at the bottom a link to the maker's page.
// Its panel is the whole overlay, so a press on it never closes it; the header toggles it.

#include "ui/editor/Overlay.h"
#include "ui/editor/WebLink.h"

#include <memory>

class AboutOverlay : public Overlay
{
public:
    // With a logo document (not owned; may be null) the logo is a drawable button made from it;
    // without one the About image is shown, centred in the logo square.
    AboutOverlay (juce::XmlElement* logoSvg, juce::Image aboutImage);
    ~AboutOverlay() override;

    void resized() override;

    std::unique_ptr<juce::Component> topArea; // the upper half: logo, name and version
    std::unique_ptr<juce::Drawable> logoDrawable;
    std::unique_ptr<juce::DrawableButton> logoDrawableButton;
    std::unique_ptr<juce::ImageComponent> logoImage;
    std::unique_ptr<juce::Label> nameLabel;
    std::unique_ptr<juce::Label> versionLabel;
    std::unique_ptr<WebLinkButton> webLink;

private:
    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (AboutOverlay)
};
