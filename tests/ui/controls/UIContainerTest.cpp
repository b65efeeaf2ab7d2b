// The control block base: titles, paddings, title strip, connector strokes, icons and the right
// click that asks for the control editor.

#include "ControlsTestSupport.h"

#include "ui/controls/DisplayName.h"
#include "ui/graphics/IconPath.h"

using namespace controlstest;

namespace
{
// A concrete UIContainer whose attach does nothing, so the tests see only the base class's title,
// padding, painting and mouse handling.
struct PlainContainer : UIContainer
{
    using UIContainer::UIContainer;
    void attach (juce::AudioProcessorValueTreeState&) override {}
};

class UIContainerTest : public editortest::EditorTest
{
protected:
    // Round metrics are set before each test and the design metrics are restored after it, so
    // metric changes a test makes do not leak into the next one.
    void SetUp() override { setRoundMetrics(); }
    void TearDown() override { editortest::setDesignMetrics(); }
};
} // namespace

TEST (DisplayName, InnerCapitalsGetABlankAndEverythingIsUpperCase)
{
    // A blank goes before every inner capital, even inside a run such as ADSR, and before a
    // capital that follows a digit. Digits themselves split nothing, and the empty id stays empty.
    const std::pair<const char*, const char*> cases[] = {
        { "PitchBendRange", "PITCH BEND RANGE" }, { "LfoAmount2", "LFO AMOUNT2" }, { "ADSR", "A D S R" },
        { "volume", "VOLUME" },                   { "", "" },                        { "Osc1SquareGain", "OSC1 SQUARE GAIN" },
    };
    for (const auto& [id, name] : cases)
        EXPECT_EQ (displayNameFromId (id), name) << id;

    // spaceBeforeCapitals keeps the letters' case and only inserts blanks.
    EXPECT_EQ (spaceBeforeCapitals ("FilterCutoff"), "Filter Cutoff");
    EXPECT_EQ (spaceBeforeCapitals ("Mod Wheel"), "Mod  Wheel"); // a capital after a blank gets a second
}

TEST_F (UIContainerTest, TitleIsUpperCasedForLabelAndRequests)
{
    Rig rig;
    PlainContainer block (rig.entry (ParameterIndex::VibratoSpeed), "Vibrato ütö");
    // Only the ASCII letters are upper-cased: t becomes T while ü stays as it is.
    EXPECT_EQ (block.title, "VIBRATO üTö");
    // The expected label text is read as UTF-8, so the ü must come through the conversion to
    // juce::String unchanged.
    EXPECT_EQ (block.titleLabel->getText(), juce::String::fromUTF8 ("VIBRATO üTö"));
    EXPECT_EQ (block.titleLabel->getJustificationType(), juce::Justification::centred);
    EXPECT_TRUE (block.titleLabel->isVisible());
}

TEST_F (UIContainerTest, PaddingsAndTitleStripFollowTheMetrics)
{
    PlainContainer block (nullptr, "T");
    // Round metrics give a 12 pixel title strip, 2 pixel paddings at the sides and 4 pixel
    // paddings above and below.
    EXPECT_FLOAT_EQ (block.titleHeight(), 12.0f);
    EXPECT_FLOAT_EQ (block.paddingLeft(), 2.0f);
    EXPECT_FLOAT_EQ (block.paddingRight(), 2.0f);
    EXPECT_FLOAT_EQ (block.paddingTop(), 4.0f);
    EXPECT_FLOAT_EQ (block.paddingBottom(), 4.0f);

    // Clearing the two flags zeroes only those sides; right and bottom keep their values.
    block.padLeft = block.padTop = false;
    EXPECT_EQ (block.paddingLeft(), 0.0f);
    EXPECT_EQ (block.paddingTop(), 0.0f);

    // Small editors keep a margin of one pixel.
    EditorMetrics::shared().currentHeight = 10.0f;
    // At height 10 the right margin is 1 and the bottom, twice the side margin, is 2.
    EXPECT_FLOAT_EQ (block.paddingRight(), 1.0f);
    EXPECT_FLOAT_EQ (block.paddingBottom(), 2.0f);

    // The round metrics are restored before the layout, so the title strip is 12 again.
    setRoundMetrics();
    block.setBounds (0, 0, 80, 60);
    EXPECT_EQ (block.currentTitleHeight, 12.0f);
    EXPECT_EQ (block.titleLabel->getBounds(), juce::Rectangle<int> (0, 0, 80, 12));
    // The font is 0.8 of the strip, which is 9.6 pixels.
    EXPECT_FLOAT_EQ (block.titleLabel->getFont().getHeight(), 0.8f * 12.0f);
}

TEST_F (UIContainerTest, TitleStripAndMarginsAtTheDesignSizeAndHalfOfIt)
{
    PlainContainer block (nullptr, "T");
    // Text 20.833332 and 10.416666 high; thick strokes 4.5833335 and 2.2916667.
    for (const auto& [scale, title, margin] : { std::tuple (1.0f, 25.0f, 2.2916667f), { 0.5f, 12.5f, 1.1458334f } })
    {
        // Each side margin is half the thick stroke, 4.5833335 / 2 = 2.2916667, and the bottom is
        // twice that. Halving the scale halves the title and the margins alike.
        editortest::setDesignMetrics (scale);
        EXPECT_NEAR (block.titleHeight(), title, 1e-4f) << scale;
        EXPECT_FLOAT_EQ (block.paddingLeft(), margin) << scale;
        EXPECT_FLOAT_EQ (block.paddingBottom(), 2.0f * margin) << scale;
    }
}

TEST_F (UIContainerTest, HiddenTitleGivesUpItsStripAndResizedLeavesTheLabel)
{
    PlainContainer block (nullptr, "T");
    block.setBounds (0, 0, 80, 60);
    // Hiding the title drops its strip to zero at once and hides the label.
    block.setTitleShown (false);
    EXPECT_EQ (block.titleHeight(), 0.0f);
    EXPECT_EQ (block.currentTitleHeight, 0.0f);
    EXPECT_FALSE (block.titleLabel->isVisible());

    // While the title is hidden, a resize leaves the label where it was, still 80 wide.
    block.setBounds (0, 0, 100, 70);
    EXPECT_EQ (block.titleLabel->getBounds(), juce::Rectangle<int> (0, 0, 80, 12));

    // Showing the title again lays the label out at the current width, 100.
    block.setTitleShown (true);
    EXPECT_EQ (block.currentTitleHeight, 12.0f);
    EXPECT_TRUE (block.titleLabel->isVisible());
    EXPECT_EQ (block.titleLabel->getBounds(), juce::Rectangle<int> (0, 0, 100, 12));
}

TEST_F (UIContainerTest, ConnectorStrokesLeaveTheFlaggedEdgesAtTheContentsMiddle)
{
    const juce::Colour accent (0xffff6759);
    for (const auto& flags : { std::vector<bool> { false, false }, { true, false }, { false, true } })
    {
        PlainContainer block (nullptr, "");
        // The two flags mark the left and right edges. A flagged edge gets an accent stroke, and
        // the other edge keeps the background.
        block.designFlags = flags;
        block.setAccentColour (accent);
        // Bounds of 40 x 52 leave 40 pixels below the 12 pixel strip, whose middle is at y = 32.
        block.setBounds (0, 0, 40, 52);
        const auto image = editortest::render (block);

        // Middle of the area below the 12-high title strip: y = 12 + 40 / 2 = 32; the stroke is
        // 0.8 T = 1.6 long and 1.5 x 2 thick.
        const juce::Colour background (0xff1d1d1d);
        // The edge pixels allow a tolerance of 40 for antialiasing. The centre and the point 12
        // pixels below the stroke must be exactly the background.
        EXPECT_TRUE (editortest::pixelNear (image, 0, 32, flags[0] ? accent : background, 40)) << flags[0] << flags[1];
        EXPECT_TRUE (editortest::pixelNear (image, 39, 32, flags[1] ? accent : background, 40)) << flags[0] << flags[1];
        EXPECT_TRUE (editortest::pixelNear (image, 20, 32, background, 0));
        EXPECT_TRUE (editortest::pixelNear (image, 0, 44, background, 0));
    }
}

TEST_F (UIContainerTest, IconReplacesTheLabelAndIsRebuiltAtEverySize)
{
    PlainContainer block (nullptr, "square");
    block.setBounds (0, 0, 60, 60);
    // The icon replaces the label, but showTitle stays true because the strip is kept for the
    // icon.
    block.setIcon (new SquareWaveformPath());
    EXPECT_FALSE (block.titleLabel->isVisible());
    EXPECT_TRUE (block.showTitle);

    // The path is built while painting, so render must come before it is checked. The path has to
    // fit inside the title strip, with one pixel of slack.
    auto image = editortest::render (block);
    EXPECT_FALSE (block.iconPath.isEmpty());
    EXPECT_LE (block.iconPath.getBounds().getBottom(), block.titleHeight() + 1.0f);

    // Resizing discards the path, and the next render rebuilds it for the new width; at 120 wide
    // its centre lies beyond 40.
    block.setBounds (0, 0, 120, 60);
    EXPECT_TRUE (block.iconPath.isEmpty());
    EXPECT_FALSE (block.titleLabel->isVisible());
    image = editortest::render (block);
    EXPECT_GT (block.iconPath.getBounds().getCentreX(), 40.0f);
}

TEST_F (UIContainerTest, RightClickAsksForTheControlEditorOnlyWithDelegateAndParameter)
{
    Rig rig;
    RecordingDelegate delegate;

    PlainContainer titled (rig.entry (ParameterIndex::Glide), "Glide time");
    PlainContainer untitled (rig.entry (ParameterIndex::PitchBendRange), "");
    PlainContainer display (rig.entry (ParameterIndex::Peak), "");
    PlainContainer unbound (nullptr, "X");
    for (auto* block : { &titled, &untitled, &display, &unbound })
        block->setBounds (0, 0, 50, 50);

    // Without a delegate, a right click asks for nothing.
    titled.mouseDown (press (titled, juce::ModifierKeys::rightButtonModifier));
    EXPECT_TRUE (delegate.requests.empty()) << "no delegate";

    for (auto* block : { &titled, &untitled, &display, &unbound })
    {
        block->delegate = &delegate;
        // The left click comes first to show that it requests nothing; only the right click asks.
        block->mouseDown (press (*block, juce::ModifierKeys::leftButtonModifier));
        block->mouseDown (press (*block, juce::ModifierKeys::rightButtonModifier));
    }

    // There are three requests, not four, because the block without a parameter entry asks nothing
    // even with a delegate.
    ASSERT_EQ (delegate.requests.size(), 3u);
    EXPECT_EQ (delegate.names (0), std::vector<juce::String> { "GLIDE TIME" });
    EXPECT_EQ (delegate.requests[0][0].parameter, rig.parameter (ParameterIndex::Glide));
    EXPECT_FALSE (delegate.requests[0][0].hasCustomRange);
    // A block without a title asks under the name made from the parameter's id.
    EXPECT_EQ (delegate.names (1), std::vector<juce::String> { "PITCH BEND RANGE" });
    EXPECT_EQ (delegate.names (2), std::vector<juce::String> { "PEAK" });
    EXPECT_EQ (delegate.requests[2][0].parameter, nullptr) << "a display value is no Parameter";
}
