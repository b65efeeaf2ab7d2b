/*
 * Checks ButtonLookAndFeel by dressing JUCE toggle and text buttons in it, rendering them onto one
 * fixed dark background and probing single pixels against palette colours, or counting the pixels
 * that differ from that background. Each test builds a fresh Dressed pair, sets look-and-feel
 * flags such as dimmed, drawIcon, powerIcon, squareBox or maxTextLength, changes the toggle state
 * without notification and renders again. Translucent expectations are composited with over() onto
 * the same background, so they match what the render produces. toggleText is checked directly,
 * with no drawing at all.
 */
#include "EditorTestSupport.h"

#include "PageSelectorStyle.h"
#include "ui/graphics/ButtonLookAndFeel.h"

namespace
{
using namespace editortest;

// Every render and every translucent expectation is composited over this one colour, so changing
// it changes what each probe expects.
const juce::Colour background { 0xff1d1d1d };

// A button of one kind wearing the look-and-feel under test, detached before either goes.
template <typename ButtonType>
struct Dressed
{
    // Declared before the button, so the button is destroyed first; the destructor detaches it
    // even earlier.
    ButtonLookAndFeel lookAndFeel;
    ButtonType button;

    explicit Dressed (int width = 120, int height = 40, const juce::String& text = {})
    {
        button.setButtonText (text);
        button.setSize (width, height);
        button.setLookAndFeel (&lookAndFeel);
    }
    // Detaching before either member goes means the button never points at its look-and-feel while
    // being torn down.
    ~Dressed() { button.setLookAndFeel (nullptr); }

    juce::Image draw (float scale = 1.0f) { return render (button, scale, background); }
};

using ButtonLookAndFeelTest = EditorTest;

// One row of the toggle-text table: the button text, the toggle state and the length limit going
// in, and the text toggleText must give back.
struct TextCase
{
    const char* text;
    bool on;
    int maxTextLength;
    const char* shown;
};

TEST_F (ButtonLookAndFeelTest, ToggleTextFollowsStateAndLengthLimit)
{
    // The rows pin down that an empty text shows ON or OFF by state, a positive limit cuts the
    // text (SAWTOOTH at 3 gives SAW), -1 and 0 both leave it whole, and a text already at the
    // limit is unchanged when on.
    const TextCase cases[] = {
        { "", true, -1, "ON" },
        { "", false, -1, "OFF" },
        { "SAWTOOTH", false, 3, "SAW" },
        { "SAWTOOTH", false, -1, "SAWTOOTH" },
        { "SAWTOOTH", false, 0, "SAWTOOTH" },
        { "SAW", true, 3, "SAW" },
    };
    for (const auto& c : cases)
    {
        Dressed<juce::ToggleButton> toggle (120, 40, c.text);
        // Changed after the look-and-feel was attached in the constructor, so the limit is read
        // when toggleText runs, not when attaching.
        toggle.lookAndFeel.maxTextLength = c.maxTextLength;
        // dontSendNotification changes only the state, so no listeners run between cases.
        toggle.button.setToggleState (c.on, juce::dontSendNotification);
        EXPECT_EQ (toggle.lookAndFeel.toggleText (toggle.button), c.shown) << c.text << " max " << c.maxTextLength;
    }
}

TEST_F (ButtonLookAndFeelTest, OnToggleIsAFilledAccentBoxOffToggleAnAccentOutline)
{
    Dressed<juce::ToggleButton> toggle (120, 40, "X");
    toggle.button.setToggleState (true, juce::dontSendNotification);
    // Drawn at 2.0, so the probes use doubled pixels: (6, 6) lies inside the box near its top-left
    // corner, and (0, 40) is the middle of the left edge of an 80-high image.
    auto on = toggle.draw (2.0f);
    EXPECT_TRUE (pixelNear (on, 6, 6, Palette::accent));

    toggle.button.setToggleState (false, juce::dontSendNotification);
    auto off = toggle.draw (2.0f);
    EXPECT_TRUE (pixelNear (off, 0, 40, Palette::accent, 40)); // the outline, half a line wide
    EXPECT_TRUE (pixelNear (off, 6, 6, background));

    // dimmed on an on toggle gives the accent at alpha 0x66, compared after compositing it over
    // the background.
    toggle.lookAndFeel.dimmed = true;
    toggle.button.setToggleState (true, juce::dontSendNotification);
    EXPECT_TRUE (pixelNear (toggle.draw (2.0f), 6, 6, over (Palette::accent.withAlpha ((juce::uint8) 0x66), background)));
}

TEST_F (ButtonLookAndFeelTest, CustomColoursAndGradientOfThePageSelector)
{
    Dressed<juce::ToggleButton> toggle (120, 40, "PAGE");
    usePageSelectorStyle (toggle.lookAndFeel);

    toggle.button.setToggleState (true, juce::dontSendNotification);
    // On, the page-selector style fills with Palette::text, not the accent, at (3, 3) near the
    // top-left corner.
    EXPECT_TRUE (pixelNear (toggle.draw(), 3, 3, Palette::text));

    // Off: a gradient from the box colour at 40 % to the box colour, both at alpha 0x33.
    toggle.button.setToggleState (false, juce::dontSendNotification);
    const auto off = toggle.draw();
    const auto bottom = Palette::accent.withAlpha ((juce::uint8) 0x33);
    // Each channel of the bottom colour is scaled by 0.4 and truncated, and alpha stays 0x33; rows
    // 0 and 39 are the two ends of the 40-pixel gradient.
    const auto top = juce::Colour ((juce::uint8) (bottom.getRed() * 0.4f), (juce::uint8) (bottom.getGreen() * 0.4f),
                                   (juce::uint8) (bottom.getBlue() * 0.4f), (juce::uint8) 0x33);
    EXPECT_TRUE (pixelNear (off, 3, 0, over (top, background)));
    EXPECT_TRUE (pixelNear (off, 3, 39, over (bottom, background)));
}

TEST_F (ButtonLookAndFeelTest, TextButtonIsAnAccentPillBrighterWhenHoveredWhiteWhenPressed)
{
    // One hover, press and dim state with the fill the middle of the pill must show.
    struct Case
    {
        bool highlighted, down, dimmed;
        juce::Colour expected;
    };
    // Plain is the accent, hovered is the accent brighter by 0.4, pressed is white, and dimming
    // puts alpha 0x66 on whichever colour the state gives.
    const Case cases[] = {
        { false, false, false, Palette::accent },
        { true, false, false, Palette::accent.brighter (0.4f) },
        { true, true, false, juce::Colours::white },
        { false, true, true, juce::Colours::white.withAlpha ((juce::uint8) 0x66) },
        { false, false, true, Palette::accent.withAlpha ((juce::uint8) 0x66) },
    };
    for (const auto& c : cases)
    {
        Dressed<juce::TextButton> button (120, 40);
        button.lookAndFeel.dimmed = c.dimmed;
        // Drawn straight through drawButtonBackground on a cleared image at scale 1, so hover and
        // press are set without a mouse.
        juce::Image image (juce::Image::ARGB, 120, 40, true);
        {
            juce::Graphics g (image);
            g.fillAll (background);
            // The colour argument is left empty; the expected fills come from the palette, so the
            // pill does not take its colour from it.
            button.lookAndFeel.drawButtonBackground (g, button.button, {}, c.highlighted, c.down);
        }
        EXPECT_TRUE (pixelNear (image, 60, 20, over (c.expected, background))) << c.highlighted << c.down << c.dimmed;
        EXPECT_TRUE (pixelNear (image, 1, 1, background)) << "the pill's corners are round";
    }
}

TEST_F (ButtonLookAndFeelTest, PowerSymbolIsFaintWhileOffEvenWhenNotDimmed)
{
    Dressed<juce::ToggleButton> toggle (100, 100);
    toggle.lookAndFeel.powerIcon = true;
    toggle.lookAndFeel.drawIcon = true;

    // The stroke from the centre up to the top of the 60 x 60 box.
    toggle.button.setToggleState (true, juce::dontSendNotification);
    // The 100 x 100 toggle is drawn at 2.0, so (100, 70) lies on the centre column, above the
    // centre, on the vertical stroke.
    EXPECT_TRUE (pixelNear (toggle.draw (2.0f), 100, 70, Palette::accent));
    toggle.button.setToggleState (false, juce::dontSendNotification);
    // Off is faint although dimmed stays false: the stroke gets the same 0x66 alpha that dimming
    // gives a filled box.
    EXPECT_TRUE (pixelNear (toggle.draw (2.0f), 100, 70, over (Palette::accent.withAlpha ((juce::uint8) 0x66), background)));
}

TEST_F (ButtonLookAndFeelTest, RecordSymbolIsARedDotWhenStoppedAndARedSquareWhenRecording)
{
    Dressed<juce::ToggleButton> toggle (100, 100);
    toggle.lookAndFeel.recordIcon = true;
    toggle.lookAndFeel.drawIcon = true;
    toggle.lookAndFeel.dimmed = true; // the record symbol is never dimmed

    // The box is 50 x 50 at (25, 25): its left middle lies inside the dot, outside the square.
    toggle.button.setToggleState (false, juce::dontSendNotification);
    // Drawn at scale 1: (50, 50) is the centre, inside both the dot and the square, and (31, 50)
    // is 6 pixels in from the box's left edge.
    auto stopped = toggle.draw();
    EXPECT_TRUE (pixelNear (stopped, 50, 50, juce::Colours::red));
    EXPECT_TRUE (pixelNear (stopped, 31, 50, juce::Colours::red));

    toggle.button.setToggleState (true, juce::dontSendNotification);
    auto recording = toggle.draw();
    EXPECT_TRUE (pixelNear (recording, 50, 50, juce::Colours::red));
    EXPECT_TRUE (pixelNear (recording, 31, 50, background));
}

TEST_F (ButtonLookAndFeelTest, PowerOrRecordWithoutDrawIconShowOnlyTheTextInTheBoxColour)
{
    for (const bool power : { true, false })
    {
        Dressed<juce::ToggleButton> toggle (120, 40, "REC");
        // Each pass sets exactly one of the two icon flags; with drawIcon left false neither draws
        // a symbol or a box, only the text.
        toggle.lookAndFeel.powerIcon = power;
        toggle.lookAndFeel.recordIcon = ! power;
        toggle.button.setToggleState (true, juce::dontSendNotification);
        const auto image = toggle.draw();
        EXPECT_TRUE (pixelNear (image, 3, 3, background)) << "no box";
        // More than 20 differing pixels counts as text having been drawn; the glyph pixels
        // themselves are not pinned.
        EXPECT_GT (pixelsDifferingFrom (image, image.getBounds(), background), 20) << "the text";
    }
}

TEST_F (ButtonLookAndFeelTest, EveryIconWordDrawsAndOtherTextsDrawNothing)
{
    // The count pins the size of the icon word list; adding or removing a word changes it.
    EXPECT_EQ (ButtonLookAndFeel::iconWords().size(), 21);
    for (const auto& word : ButtonLookAndFeel::iconWords())
    {
        Dressed<juce::ToggleButton> toggle (80, 40, word);
        toggle.lookAndFeel.drawIcon = true;
        // The toggles stay off, and with outlineWhenOff cleared they draw no outline, so any
        // differing pixel comes from the icon.
        toggle.lookAndFeel.outlineWhenOff = false;
        const auto image = toggle.draw();
        EXPECT_GT (pixelsDifferingFrom (image, image.getBounds(), background), 20) << word;
    }
    // Texts that are not icon words, the empty one included, leave every pixel at the background:
    // no icon, and no text drawn in its place.
    for (const char* text : { "Sin", "SIN", "cos", "" })
    {
        Dressed<juce::ToggleButton> toggle (80, 40, text);
        toggle.lookAndFeel.drawIcon = true;
        toggle.lookAndFeel.outlineWhenOff = false;
        const auto image = toggle.draw();
        EXPECT_EQ (pixelsDifferingFrom (image, image.getBounds(), background), 0) << text;
    }
}

TEST_F (ButtonLookAndFeelTest, WordIconOfASquareBoxIsLaidOutFromTheLeftEdge)
{
    Dressed<juce::ToggleButton> toggle (200, 40, "saw");
    toggle.lookAndFeel.drawIcon = true;
    toggle.lookAndFeel.squareBox = true;
    toggle.lookAndFeel.outlineWhenOff = false;
    const auto image = toggle.draw();
    // With squareBox the icon sits in a square as wide as the button is high, 40 x 40 at the left,
    // and the 155 columns from x 45 stay background.
    EXPECT_GT (pixelsDifferingFrom (image, { 0, 0, 40, 40 }, background), 20);
    EXPECT_EQ (pixelsDifferingFrom (image, { 45, 0, 155, 40 }, background), 0);
}
} // namespace
