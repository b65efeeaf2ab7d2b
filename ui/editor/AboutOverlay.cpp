/*
 * Builds and lays out the About page. The constructor chooses the logo source and adds the logo,
 * name and version labels to the upper area, with the link below. It also sets their text and
 * colours. resized sizes every part from the overlay's height.
 */
#include "ui/editor/AboutOverlay.h"

#include "ui/editor/MakerPage.h"
#include "ui/graphics/EmbeddedFonts.h"
#include "ui/graphics/Palette.h"

AboutOverlay::AboutOverlay (juce::XmlElement* logoSvg, juce::Image aboutImage)
    : Overlay (0.85f),
      topArea (std::make_unique<juce::Component>()),
      logoDrawableButton (std::make_unique<juce::DrawableButton> (juce::String(), juce::DrawableButton::ImageStretched)),
      logoImage (std::make_unique<juce::ImageComponent>()),
      nameLabel (std::make_unique<juce::Label>()),
      versionLabel (std::make_unique<juce::Label>()),
      webLink (std::make_unique<WebLinkButton> (makerPageText(), makerPage()))
{
    // With no document, or one that does not parse, logoDrawable stays null.
    if (logoSvg != nullptr)
        logoDrawable = juce::Drawable::createFromSVG (*logoSvg);

    // Either way, a null drawable falls back to the About image.
    if (logoDrawable != nullptr)
    {
        logoDrawableButton->setImages (logoDrawable.get());
        topArea->addAndMakeVisible (*logoDrawableButton);
    }
    else
    {
        logoImage->setImagePlacement (juce::RectanglePlacement::centred);
        logoImage->setImage (aboutImage);
        topArea->addAndMakeVisible (*logoImage);
    }

    addAndMakeVisible (*topArea);
    topArea->addAndMakeVisible (*nameLabel);
    topArea->addAndMakeVisible (*versionLabel);
    addAndMakeVisible (*webLink);

    nameLabel->setText ("VORKAL Brimtal", juce::dontSendNotification);
    nameLabel->setColour (juce::Label::textColourId, juce::Colours::white);
    nameLabel->setJustificationType (juce::Justification::centred);

    versionLabel->setText (juce::String ("Version ") + JucePlugin_VersionString, juce::dontSendNotification);
    versionLabel->setColour (juce::Label::textColourId, Palette::accent);
    versionLabel->setJustificationType (juce::Justification::centred);

    webLink->setColour (juce::HyperlinkButton::textColourId, Palette::accent);
    webLink->setJustificationType (juce::Justification::centred);
}

AboutOverlay::~AboutOverlay() = default;

void AboutOverlay::resized()
{
    const int width = getWidth();
    const int height = getHeight();
    panelArea = getLocalBounds();

    const int linkHeight = height / 9;
    // The link's top sits 0.8 of its height above the bottom edge: a height of 900 gives a
    // 100-pixel link starting at 820.
    webLink->setBounds (0, (int) ((float) height - (float) linkHeight * 0.8f), width, linkHeight);

    topArea->setBounds (0, 0, width, height / 2);

    const float logoSize = (float) height * 0.18f;
    // The logo square is 18% of the height, centred in the top area: a height of 900 and a width
    // of 600 give a 162-pixel square at x 219.
    const juce::Rectangle<int> logoBounds ((int) ((float) (topArea->getWidth() / 2) - logoSize * 0.5f), 0, (int) logoSize, (int) logoSize);
    logoImage->setBounds (logoBounds);
    // Both get the same bounds, though only the one added to the top area shows.
    logoDrawableButton->setBounds (logoBounds);

    // logoImage always has the logo bounds, so the name sits below the logo whichever component
    // shows it.
    nameLabel->setBounds (0, logoImage->getBottom(), width, (height / 2) / 4);
    // Starting 8 pixels inside the name label pulls the version up close to it.
    versionLabel->setBounds (0, nameLabel->getBottom() - 8, width, (height / 2) / 8);

    const auto light = EmbeddedFonts::lightFont().withHeight (logoSize * 0.4f);
    versionLabel->setFont (light);
    webLink->setFont (light, true, juce::Justification::horizontallyCentred);

    const auto bold = EmbeddedFonts::boldFont().withHeight (logoSize * 0.55f);
    // The font is set only when its height has changed, so a resize to the same size causes no
    // extra repaint.
    if (nameLabel->getFont() != bold)
    {
        nameLabel->setFont (bold);
        nameLabel->repaint();
    }
}
