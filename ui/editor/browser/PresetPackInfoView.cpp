/*
 * Builds the pack information panel and fills it from one preset directory at a time. The
 * constructor creates and styles the labels, the artwork and a web button whose images are all one
 * drawn icon. setDirectory remembers the directory, reads its pack info, counts its presets into
 * the labels and shows the web button only for a link that can be opened. refresh repeats this for
 * the remembered directory. resized places the artwork square at the top left, the web button over
 * its lower right corner, the name and count beside it and the description below.
 */
#include "ui/editor/browser/PresetPackInfoView.h"

#include "presets/PresetDirectory.h"
#include "ui/editor/WebLink.h"
#include "ui/graphics/EmbeddedFonts.h"
#include "ui/graphics/IconPath.h"
#include "ui/graphics/Palette.h"

#include <algorithm>

PresetPackInfoView::PresetPackInfoView()
    : artwork (std::make_unique<juce::ImageComponent>()),
      nameLabel (std::make_unique<juce::Label>()),
      countLabel (std::make_unique<juce::Label>()),
      descriptionLabel (std::make_unique<juce::Label>()),
      webButton (std::make_unique<juce::ImageButton>())
{
    artwork->setImagePlacement (juce::RectanglePlacement::centred);
    nameLabel->setJustificationType (juce::Justification::centred);
    nameLabel->setMinimumHorizontalScale (0.1f);
    countLabel->setJustificationType (juce::Justification::centred);
    countLabel->setColour (juce::Label::textColourId, Palette::accent);
    descriptionLabel->setJustificationType (juce::Justification::horizontallyJustified);

    const auto image = webButtonImage();
    const auto none = juce::Colour (0x00000000);
    // Normal, hover and pressed states use the same icon at opacity 1.0, 0.7 and 0.4 with
    // transparent overlays. A hit-test alpha threshold of zero lets the whole button area take
    // clicks.
    webButton->setImages (true, true, true, image, 1.0f, none, image, 0.7f, none, image, 0.4f, none, 0.0f);
    webButton->setLookAndFeel (&lookAndFeel);
    webButton->onClick = [this] { openWebLink (webUrl); };

    addAndMakeVisible (*nameLabel);
    addAndMakeVisible (*countLabel);
    addAndMakeVisible (*descriptionLabel);
    addAndMakeVisible (*artwork);
    addAndMakeVisible (*webButton);
}

PresetPackInfoView::~PresetPackInfoView()
{
    // lookAndFeel is declared after webButton, so it is destroyed first; the button must let go of
    // it before then.
    webButton->setLookAndFeel (nullptr);
}

juce::Image PresetPackInfoView::webButtonImage()
{
    // The image is cleared to transparent. Its rounded backdrop is slightly translucent, and the
    // link path is stroked at 40/14 px so the icon keeps its proportions when the button rescales
    // it.
    juce::Image image (juce::Image::ARGB, 40, 40, true);
    juce::Graphics g (image);
    g.setColour (Palette::background.withAlpha ((juce::uint8) 0xE6));
    g.fillRoundedRectangle (0.0f, 0.0f, 40.0f, 40.0f, 8.0f);
    g.setColour (Palette::accent);
    g.strokePath (WebUrlPath().createPath (0.0f, 0.0f, 40.0f, 40.0f),
                  juce::PathStrokeType (40.0f / 14.0f, juce::PathStrokeType::curved, juce::PathStrokeType::butt));
    return image;
}

void PresetPackInfoView::refresh()
{
    setDirectory (directory);
}

void PresetPackInfoView::setDirectory (PresetDirectory* shown)
{
    // Null keeps the previous directory on screen, so refresh before any directory was set does
    // nothing.
    if (shown == nullptr)
        return;

    directory = shown;
    packInfo = &directory->packInfo;
    const auto& presets = directory->presets;
    // Null entries are not counted: three entries with one null show "2 presets", and zero shows
    // an empty count rather than "0 presets".
    const auto count = std::count_if (presets.begin(), presets.end(), [] (const Preset* p) { return p != nullptr; });

    // Without a valid image the artwork is hidden and keeps whatever image it had.
    artwork->setVisible (directory->image.isValid());
    if (directory->image.isValid())
        artwork->setImage (directory->image);

    nameLabel->setText (packInfo->packName, juce::dontSendNotification);
    countLabel->setText (count == 0 ? juce::String() : juce::String ((int) count) + " presets", juce::dontSendNotification);
    descriptionLabel->setText (packInfo->packDescription, juce::dontSendNotification);

    // A link that would not open is not offered.
    const auto& url = packInfo->webURL;
    const bool linked = ! url.isEmpty() && isOpenableWebLink (url.toString (true));
    // When the new link cannot be opened, webUrl is left as it was and the button is hidden
    // instead.
    if (linked)
        webUrl = url;
    webButton->setVisible (linked);
}

void PresetPackInfoView::paint (juce::Graphics& g)
{
    g.setColour (Palette::background);
    // The corner radius is 1.5 % of the height.
    g.fillRoundedRectangle (getLocalBounds().toFloat(), 0.015f * (float) getHeight());
}

void PresetPackInfoView::resized()
{
    // Everything derives from the size: at 300 x 400, m is 15 and innerWidth is 270, so a is 91.8.
    // The artwork then sits at (18, 18) with an 84 px square, and the web button at (86, 86) with
    // a 15 px square.
    const float W = (float) getWidth();
    const float H = (float) getHeight();
    const float m = 0.05f * W;
    const int innerHeight = (int) (H - m - 1.0f);
    const int innerWidth = (int) (W - (m + m));
    const int mi = (int) m;

    const float a = 0.34f * (float) innerWidth;
    const float v = 0.1f * (float) innerHeight;
    const float u = 0.06f * (float) innerHeight;
    const float g = 0.1f * H;

    const auto& light = EmbeddedFonts::lightFont();
    nameLabel->setFont (light.withHeight (0.9f * g));
    countLabel->setFont (light.withHeight (0.6f * g));
    descriptionLabel->setFont (light.withHeight (0.6f * g));

    const float p = 0.04f * a;
    const float q = 0.22f * a;
    const int artworkAt = (int) ((float) mi + p);
    artwork->setBounds (artworkAt, artworkAt, (int) (a - (p + p)), (int) (a - (p + p)));

    const int webAt = (int) (((float) mi + a) - q);
    webButton->setBounds (webAt, webAt, (int) (q - 1.2f * p), (int) (q - 1.2f * p));

    const int besideArtwork = (int) ((float) mi + a);
    nameLabel->setBounds (besideArtwork, mi, (int) ((float) innerWidth - a), (int) a);
    countLabel->setBounds (besideArtwork, (int) (((float) mi + a) - g), (int) ((float) innerWidth - a), (int) g);
    // The description starts below the artwork band, using mi + a as its y.
    descriptionLabel->setBounds (mi, besideArtwork, innerWidth, (int) ((float) innerHeight - a - v - u));
}
