// The overlay base, the About page and the web-link guard.

#include "DesktopWindow.h"
#include "EditorTestSupport.h"

#include "ui/editor/AboutOverlay.h"
#include "ui/editor/MakerPage.h"
#include "ui/editor/ProductLogo.h"
#include "ui/editor/WebLink.h"

using namespace editortest;

namespace
{
// An overlay whose panel is a centre rectangle of its own, as the control editor's is.
struct CentrePanelOverlay : Overlay
{
    // Opacity 0.95 is passed to the base; the test below overwrites it case by case, so this value
    // only matters until then.
    CentrePanelOverlay() : Overlay (0.95f) {}
    // The panel is the bounds inset by 100 horizontally and 50 vertically, so a 400×300 overlay
    // gets the panel (100, 50, 200, 200) checked below.
    void resized() override { panelArea = getLocalBounds().reduced (100, 50); }
};

class Overlays : public EditorTest
{
protected:
    void SetUp() override
    {
        EditorTest::SetUp();
        if (! hasDisplay())
            GTEST_SKIP() << "needs an X display";
    }
};
} // namespace

TEST_F (Overlays, PaintTheirPanelInTheBackgroundColourAtTheirOpacity)
{
    // Used without a window: setSize alone runs resized, which is what fills panelArea.
    CentrePanelOverlay overlay;
    overlay.setSize (400, 300);
    EXPECT_EQ (overlay.panelArea, juce::Rectangle<int> (100, 50, 200, 200));

    // Each opacity becomes the alpha byte over the colour 0x1D1D1D, e.g. 0.85 × 255 = 216.75 gives
    // 0xD9; 1.5 and -1 show the opacity is clamped to the range 0 to 1.
    const struct
    {
        float opacity;
        juce::uint32 colour;
    } cases[] = { { 0.85f, 0xD91D1D1D }, { 0.95f, 0xF21D1D1D }, { 0.0f, 0x001D1D1D }, { 1.0f, 0xFF1D1D1D }, { 1.5f, 0xFF1D1D1D }, { -1.0f, 0x001D1D1D } };
    for (const auto& c : cases)
    {
        overlay.opacity = c.opacity;
        EXPECT_EQ (overlay.panelColour().getARGB(), c.colour) << c.opacity;
    }

    // Inside the panel the colour over white; outside it nothing is painted.
    overlay.opacity = 0.85f;
    // Rendered at scale 1 over white, so each inside pixel must be the panel colour composited
    // onto white.
    const auto image = render (overlay, 1.0f, juce::Colours::white);
    EXPECT_TRUE (pixelNear (image, 200, 150, over (juce::Colour (0xD91D1D1D), juce::Colours::white), 2));
    EXPECT_TRUE (pixelNear (image, 50, 150, juce::Colours::white, 0));
    // The panel's top-left corner pixel is rounded away, so it stays close to white; the tolerance
    // of 40 allows for antialiasing there.
    EXPECT_TRUE (pixelNear (image, 100, 50, juce::Colours::white, 40)) << "the corner is rounded";
}

TEST_F (Overlays, APressOutsideThePanelHidesTheOverlayAndOneInsideDoesNot)
{
    CentrePanelOverlay overlay;
    overlay.setSize (400, 300);
    DesktopWindow window (overlay);

    // The panel's edge pixels count as inside: (100, 50) is its first pixel and (299, 249) its
    // last, 100 + 200 − 1 and 50 + 200 − 1.
    const juce::Point<int> inside[] = { { 100, 50 }, { 299, 249 }, { 200, 150 } };
    for (auto point : inside)
    {
        window.click (overlay, point);
        EXPECT_TRUE (overlay.isVisible()) << point.toString();
    }

    // The first three points lie one pixel past the right, bottom and left edges.
    const juce::Point<int> outside[] = { { 300, 150 }, { 200, 250 }, { 99, 150 }, { 5, 5 } };
    for (auto point : outside)
    {
        // An earlier outside click has already hidden the overlay, so each case shows it again
        // before clicking.
        overlay.setVisible (true);
        window.click (overlay, point);
        EXPECT_FALSE (overlay.isVisible()) << point.toString();
    }
}

TEST_F (Overlays, TheAboutPageShowsTheLogoNameVersionAndLink)
{
    auto logo = parseProductLogo();
    ASSERT_NE (logo, nullptr);
    EXPECT_TRUE (logo->hasTagName ("svg"));
    EXPECT_EQ (logo->getStringAttribute ("viewBox"), "0 0 400 400");

    // Given a parsed logo document and an empty image, the overlay shows the logo as a drawable
    // button and leaves the image component unparented.
    AboutOverlay about (logo.get(), {});
    about.setSize (1200, 412);

    EXPECT_EQ (about.opacity, 0.85f);
    // Unlike the centre-panel overlay, the About page's panel covers all of its bounds.
    EXPECT_EQ (about.panelArea, about.getLocalBounds());
    ASSERT_NE (about.logoDrawable, nullptr);
    EXPECT_EQ (about.logoDrawableButton->getParentComponent(), about.topArea.get());
    EXPECT_EQ (about.logoImage->getParentComponent(), nullptr);

    // Geometry for an overlay 412 pixels high.
    EXPECT_EQ (about.topArea->getBounds(), juce::Rectangle<int> (0, 0, 1200, 206));
    EXPECT_EQ (about.logoDrawableButton->getBounds(), juce::Rectangle<int> (562, 0, 74, 74));
    EXPECT_EQ (about.nameLabel->getBounds(), juce::Rectangle<int> (0, 74, 1200, 51));
    EXPECT_EQ (about.versionLabel->getBounds(), juce::Rectangle<int> (0, 117, 1200, 25));
    EXPECT_EQ (about.webLink->getBounds(), juce::Rectangle<int> (0, 376, 1200, 45));
    // Both font heights scale with the overlay height; the label bounds above are pinned for a
    // height of 412.
    EXPECT_NEAR (about.nameLabel->getFont().getHeight(), 412.0f * 0.18f * 0.55f, 0.01f);
    EXPECT_EQ (about.nameLabel->getFont().getTypefaceStyle(), "Bold");
    EXPECT_NEAR (about.versionLabel->getFont().getHeight(), 412.0f * 0.18f * 0.4f, 0.01f);

    EXPECT_EQ (about.nameLabel->getText(), "VORKAL Brimtal");
    EXPECT_EQ (about.versionLabel->getText(), "Version 1.3.0");
    EXPECT_EQ (about.versionLabel->findColour (juce::Label::textColourId), juce::Colour (0xFF00B8F8));
    EXPECT_EQ (about.webLink->getURL().toString (false), makerPage().toString (false));
    EXPECT_TRUE (isOpenableWebLink (about.webLink->getURL().toString (true)));

    // Metrics are set before each resize so the layout follows the scale; only writing the PNG is
    // checked, and the images are for looking at.
    for (float scale : { 0.5f, 1.0f, 1.2f })
    {
        setDesignMetrics (scale);
        about.setSize ((int) (1200 * scale), (int) (412 * scale));
        EXPECT_TRUE (savePng (render (about), "browser/about-" + juce::String (scale, 1) + "x.png"));
    }

    // The logo: the accent trapezoid above the white one, centred in the logo square.
    about.setSize (1200, 412);
    const auto image = render (about);
    const auto square = about.logoDrawableButton->getBounds();
    // The centre column of the logo square is sampled at 40% and 80% of its height, one point in
    // each trapezoid.
    EXPECT_TRUE (pixelNear (image, square.getCentreX(), square.getY() + square.getHeight() * 4 / 10, juce::Colour (0xFF00B8F8), 8));
    EXPECT_TRUE (pixelNear (image, square.getCentreX(), square.getY() + square.getHeight() * 8 / 10, juce::Colours::white, 8));
}

TEST_F (Overlays, WithoutALogoDocumentTheAboutImageIsShownCentred)
{
    // A cleared 20×10 ARGB image stands as the fallback logo when no document is given.
    juce::Image aboutImage (juce::Image::ARGB, 20, 10, true);
    AboutOverlay about (nullptr, aboutImage);
    about.setSize (1200, 412);

    EXPECT_EQ (about.logoDrawable, nullptr);
    EXPECT_EQ (about.logoImage->getParentComponent(), about.topArea.get());
    EXPECT_EQ (about.logoDrawableButton->getParentComponent(), nullptr);
    EXPECT_EQ (about.logoImage->getImage(), aboutImage);
    EXPECT_EQ (about.logoImage->getImagePlacement().getFlags(), juce::RectanglePlacement::centred);
    // The fallback image takes the same square the drawable button would have.
    EXPECT_EQ (about.logoImage->getBounds(), juce::Rectangle<int> (562, 0, 74, 74));
}

TEST_F (Overlays, ClickingAnywhereOnTheAboutPageLeavesItOpen)
{
    auto logo = parseProductLogo();
    AboutOverlay about (logo.get(), {});
    about.setSize (1200, 412);
    DesktopWindow window (about);

    // A click at the centre of the page and of each child must leave the page visible, unlike the
    // base overlay's outside-press rule.
    juce::Component* const targets[] = { &about, about.topArea.get(), about.logoDrawableButton.get(), about.nameLabel.get(), about.versionLabel.get() };
    for (auto* target : targets)
    {
        window.clickCentre (*target);
        EXPECT_TRUE (about.isVisible());
    }
    // A corner point that none of the children cover.
    window.click (about, { 3, 3 });
    window.click (about, { 1199, 300 }); // not on the link, which would open a web browser
    EXPECT_TRUE (about.isVisible());
}

TEST (WebLinks, OnlyPlainHttpAndHttpsAddressesOpen)
{
    // Accepted are http or https in any letter case with a host and percent escapes; rejected are
    // an empty string, a missing or other scheme, an empty host, and quotes, backticks, $(,
    // backslashes, spaces and newlines.
    const struct
    {
        const char* address;
        bool openable;
    } cases[] = {
        { "https://vorkal.example/brimtal/packs/low-end", true },
        { "http://vorkal.example", true },
        { "HTTPS://vorkal.example/a?b=c&d=e#f", true },
        { "https://vorkal.example/%22quoted%22", true },
        { "", false },
        { "vorkal.example", false },
        { "file:///usr/bin/xterm", false },
        { "/usr/bin/xterm", false },
        { "javascript:alert(1)", false },
        { "ftp://vorkal.example", false },
        { "https://", false },
        { "https:///etc/passwd", false },
        { "https://vorkal.example/\"; rm -rf ~; \"", false },
        { "https://vorkal.example/`id`", false },
        { "https://vorkal.example/$(id)", false },
        { "https://vorkal.example/a\\b", false },
        { "https://vorkal.example/a b", false },
        { "https://vorkal.example/\nline", false },
    };
    for (const auto& c : cases)
        EXPECT_EQ (isOpenableWebLink (c.address), c.openable) << c.address;

    // Raw bytes at or above 0x80, here a two-byte UTF-8 sequence, make the address unopenable.
    EXPECT_FALSE (isOpenableWebLink (juce::String::fromUTF8 ("https://vorkal.example/caf\xc3\xa9")));
    // openWebLink returns false for an address the guard rejects.
    EXPECT_FALSE (openWebLink (juce::URL ("file:///usr/bin/xterm")));
}
