/*
 * Renders and queries the combo box, wheel and preset button look-and-feels through the editor
 * test fixture. Each test attaches a look-and-feel to a plain JUCE component, draws it with render
 * onto a known background, and samples single pixels or counts the pixels that differ, using over
 * to work out the colour expected once alpha is blended. Other tests read font heights directly
 * and need no drawing. Tests that attach a look-and-feel with setLookAndFeel clear it again before
 * the local look-and-feel is destroyed.
 */
#include "EditorTestSupport.h"

#include "ui/graphics/ComboBoxLookAndFeel.h"
#include "ui/graphics/EmbeddedFonts.h"
#include "ui/graphics/PresetButtonLookAndFeel.h"
#include "ui/graphics/WheelLookAndFeel.h"

namespace
{
using namespace editortest;

// Passed to render as the backdrop, so track and background colours can be predicted with over.
const juce::Colour background { 0xff1d1d1d };

using ComboBoxLookAndFeelTest = EditorTest;

TEST_F (ComboBoxLookAndFeelTest, LongListsOpenInColumnsOfTwenty)
{
    ComboBoxLookAndFeel lookAndFeel;
    juce::Label label;
    // Item counts paired with the minimum number of columns: the step from one column to two falls
    // between 19 and 20 items, and 45 items need three.
    for (const auto& [items, columns] : { std::pair { 1, 1 }, { 19, 1 }, { 20, 2 }, { 45, 3 } })
    {
        juce::ComboBox box;
        for (int i = 1; i <= items; ++i)
            box.addItem (juce::String (i), i);
        EXPECT_EQ (lookAndFeel.getOptionsForComboBoxPopupMenu (box, label).getMinimumNumColumns(), columns) << items;
    }
}

TEST_F (ComboBoxLookAndFeelTest, ItemCellsAreDarkUnlessHighlightedOrTicked)
{
    ComboBoxLookAndFeel lookAndFeel;
    lookAndFeel.itemColour = Palette::orange;
    const juce::Colour own (0xff54bd61);
    struct Case
    {
        bool highlighted, ticked;
        const juce::Colour* itemColour;
        juce::Colour expected;
    };
    // An unmarked cell gets a fixed dark colour, a highlighted one the item colour brightened, and
    // a ticked one the item colour itself; a colour passed for the item replaces itemColour when
    // both flags are set.
    const Case cases[] = {
        { false, false, nullptr, juce::Colour (0x7f, 0x53, 0x00) },
        { true, false, nullptr, Palette::orange.brighter (0.2f) },
        { false, true, nullptr, Palette::orange },
        { true, true, &own, own },
    };
    for (const auto& c : cases)
    {
        juce::Image image (juce::Image::ARGB, 100, 30, true);
        {
            juce::Graphics g (image);
            g.fillAll (juce::Colours::black);
            // In JUCE's argument order: not a separator, active, the case's highlight and tick, no
            // submenu, empty text and shortcut, no icon, then the item's own colour or null.
            lookAndFeel.drawPopupMenuItem (g, { 0, 0, 100, 30 }, false, true, c.highlighted, c.ticked, false, {}, {}, nullptr, c.itemColour);
        }
        // The cell is expected at alpha 0xb2 over the black fill, so the expected colour is
        // blended with over before the pixel at (5, 5) is compared with a tolerance of 2.
        EXPECT_TRUE (pixelNear (image, 5, 5, over (c.expected.withAlpha ((juce::uint8) 0xb2), juce::Colours::black), 2))
            << c.highlighted << c.ticked;
    }
}

TEST_F (ComboBoxLookAndFeelTest, FontsAreOswaldAtFixedHeights)
{
    ComboBoxLookAndFeel lookAndFeel;
    juce::ComboBox box;
    EXPECT_EQ (lookAndFeel.getComboBoxFont (box).getHeight(), 20.0f);
    EXPECT_EQ (lookAndFeel.getPopupMenuFont().getHeight(), 22.0f);
    lookAndFeel.largePopupFont = true;
    EXPECT_EQ (lookAndFeel.getPopupMenuFont().getHeight(), 46.0f);
    // The popup font must share its typeface with comboBoxBaseFont; only the height changes with
    // largePopupFont.
    EXPECT_EQ (lookAndFeel.getPopupMenuFont().getTypefacePtr(), comboBoxBaseFont().getTypefacePtr());
}

using WheelLookAndFeelTest = EditorTest;

TEST_F (WheelLookAndFeelTest, ThumbRidesFromBottomToTop)
{
    WheelLookAndFeel lookAndFeel;
    juce::Slider wheel (juce::Slider::LinearVertical, juce::Slider::NoTextBox);
    wheel.setRange (0.0, 1.0);
    wheel.setSize (30, 100);
    wheel.setLookAndFeel (&lookAndFeel);

    const auto thumb = Palette::accent.darker (0.1f);
    // The empty track is the accent at alpha 0x33 blended over the background.
    const auto track = over (Palette::accent.withAlpha ((juce::uint8) 0x33), background);
    wheel.setValue (0.0, juce::dontSendNotification);
    auto bottom = render (wheel, 1.0f, background);
    // In the 100-pixel-tall wheel, a value of 0 puts the thumb near the bottom at y 90, and y 10
    // shows bare track.
    EXPECT_TRUE (pixelNear (bottom, 15, 90, thumb));
    EXPECT_TRUE (pixelNear (bottom, 15, 10, track));

    wheel.setValue (1.0, juce::dontSendNotification);
    auto top = render (wheel, 1.0f, background);
    EXPECT_TRUE (pixelNear (top, 15, 10, thumb));
    EXPECT_TRUE (pixelNear (top, 15, 90, track));
    wheel.setLookAndFeel (nullptr);
}

using PresetButtonLookAndFeelTest = EditorTest;

TEST_F (PresetButtonLookAndFeelTest, ToggleOutlineUnlessTransparentBlack)
{
    PresetButtonLookAndFeel lookAndFeel;
    juce::ToggleButton toggle ("ALL");
    toggle.setSize (100, 40);
    toggle.setLookAndFeel (&lookAndFeel);
    toggle.setColour (juce::TextButton::buttonColourId, juce::Colours::black);

    toggle.setColour (juce::ToggleButton::textColourId, juce::Colours::black);
    toggle.setColour (juce::TextButton::textColourOffId, juce::Colours::red);
    // At scale 2 the 100 x 40 toggle renders 200 x 80, so (100, 2) samples the middle of the top
    // edge, where an outline in the off text colour shows red.
    EXPECT_TRUE (pixelNear (render (toggle, 2.0f, background), 100, 2, juce::Colours::red, 60));

    toggle.setColour (juce::TextButton::textColourOffId, juce::Colour (0x00000000));
    // With the off colour transparent black, the edge pixel matches the black button fill instead,
    // so no outline is drawn.
    EXPECT_TRUE (pixelNear (render (toggle, 2.0f, background), 100, 2, juce::Colours::black, 6));

    // Set on the look-and-feel instead of the button, the same.
    toggle.removeColour (juce::TextButton::textColourOffId);
    lookAndFeel.setColour (juce::TextButton::textColourOffId, juce::Colour (0x00000000));
    EXPECT_TRUE (pixelNear (render (toggle, 2.0f, background), 100, 2, juce::Colours::black, 6));
    toggle.setLookAndFeel (nullptr);
}

TEST_F (PresetButtonLookAndFeelTest, DisabledTextButtonDarkensOnlyItsOutline)
{
    PresetButtonLookAndFeel lookAndFeel;
    juce::TextButton button;
    button.setSize (100, 40);
    button.setLookAndFeel (&lookAndFeel);
    button.setColour (juce::TextButton::buttonColourId, Palette::purple);
    button.setColour (juce::TextButton::textColourOnId, juce::Colours::white);
    button.setEnabled (false);

    const auto image = render (button, 1.0f, background);
    // Disabled, the face keeps its full purple at (50, 5), while the top edge shows white darkened
    // by 0.4.
    EXPECT_TRUE (pixelNear (image, 50, 5, Palette::purple));
    EXPECT_TRUE (pixelNear (image, 50, 0, juce::Colours::white.darker (0.4f), 40));
    button.setLookAndFeel (nullptr);
}

TEST_F (PresetButtonLookAndFeelTest, FontsFollowTheComponentNotTheEditor)
{
    PresetButtonLookAndFeel lookAndFeel;
    juce::Label label;
    label.setSize (100, 30);
    juce::TextButton button;
    // Design metrics at half and 1.2 times scale must leave both font heights unchanged, since
    // they come from the 30-pixel label and the 40-pixel button height.
    for (const float scale : { 0.5f, 1.2f })
    {
        setDesignMetrics (scale);
        EXPECT_FLOAT_EQ (lookAndFeel.getLabelFont (label).getHeight(), 24.0f);
        EXPECT_FLOAT_EQ (lookAndFeel.getTextButtonFont (button, 40).getHeight(), 28.0f);
    }
}

TEST_F (PresetButtonLookAndFeelTest, NarrowToggleDrawsNoFace)
{
    PresetButtonLookAndFeel lookAndFeel;
    juce::ToggleButton toggle;
    toggle.setSize (4, 40);
    toggle.setLookAndFeel (&lookAndFeel);
    toggle.setColour (juce::TextButton::buttonColourId, juce::Colours::red);
    toggle.setColour (juce::TextButton::textColourOffId, juce::Colour (0x00000000));
    const auto image = render (toggle, 1.0f, background);
    // A 4-pixel-wide toggle with a transparent off colour must leave every pixel within 6 of the
    // background, so neither face nor outline appears.
    EXPECT_EQ (pixelsDifferingFrom (image, image.getBounds(), background, 6), 0);
    toggle.setLookAndFeel (nullptr);
}
} // namespace
