/*
 * Tests three compressor views against the fixture processor: a single-threshold compressor
 * window, a two-threshold window and one band of a multiband view. Small binder structs wire each
 * view to its host parameters, the state and the processor's live array. The tests write the live
 * slots directly, then call refresh, whose result says whether anything needs repainting. Curves
 * are checked through the end points of the paths the views build, drawing through rendered
 * pixels, and edits through plain parameter values. In every case the axes map -60..0 dB onto the
 * full width and height, so on a 300 x 240 view -20 dB lies at x 200 and y 80.
 */
#include "LibraryViewTestSupport.h"
#include "RealMouse.h"

#include "ui/views/CompressorWindow.h"
#include "ui/views/DoubleCompressorWindow.h"
#include "ui/views/MultibandCompressorBandView.h"

#include <cmath>

using namespace libraryviewtest;

namespace
{
// View size for both compressor windows; the band uses 60 x H instead.
constexpr int W = 300, H = 240;

// Collects one point per path element: each subpath start, each line end, and for a quadratic its
// end point, not its control point. Cubic and close elements add nothing, so a path built from
// cubics would give fewer points than expected.
std::vector<juce::Point<float>> endPoints (const juce::Path& path)
{
    std::vector<juce::Point<float>> points;
    for (juce::Path::Iterator i (path); i.next();)
    {
        if (i.elementType == juce::Path::Iterator::startNewSubPath || i.elementType == juce::Path::Iterator::lineTo)
            points.push_back ({ i.x1, i.y1 });
        else if (i.elementType == juce::Path::Iterator::quadraticTo)
            points.push_back ({ i.x2, i.y2 });
    }
    return points;
}

void expectPoints (const std::vector<juce::Point<float>>& actual, const std::vector<juce::Point<float>>& expected, const char* what)
{
    // ASSERT_EQ returns from this helper when the counts differ, so the loop never indexes past
    // either vector.
    ASSERT_EQ (actual.size(), expected.size()) << what;
    for (std::size_t i = 0; i < actual.size(); ++i)
    {
        EXPECT_NEAR (actual[i].x, expected[i].x, 1e-3f) << what << ", point " << i;
        EXPECT_NEAR (actual[i].y, expected[i].y, 1e-3f) << what << ", point " << i;
    }
}

class CompressorViewTest : public LibraryViewTest
{
protected:
    // Calls the given handler directly with a synthetic event, with no desktop dispatch in
    // between. The left button is the default.
    template <typename View>
    void mouse (View& view, void (View::*handler) (const juce::MouseEvent&), float x, float y,
                juce::ModifierKeys mods = juce::ModifierKeys::leftButtonModifier)
    {
        (view.*handler) (editortest::mouseEvent (view, { x, y }, mods));
    }

    void setThresholds (float high, float low)
    {
        processor.set ("LowThreshold", -60.0f); // so that the high one may go anywhere first
        processor.set ("HighThreshold", high);
        processor.set ("LowThreshold", low);
    }
};

// Binds a CompressorWindow with Threshold as its first parameter and Ratio as its second, reading
// live values from live[0] onward.
struct Compressor
{
    explicit Compressor (LibraryTestProcessor& p)
    {
        view.state = &p.state;
        view.firstParameter = p.host ("Threshold");
        view.secondParameter = p.host ("Ratio");
        // Going by the tests, the slots after this pointer are read as: [0] threshold, [1] slope,
        // [2] knee, [3] input level, [4] makeup.
        view.setLiveValues (&p.live[0]);
        view.setSize (W, H);
    }
    CompressorWindow view;
};

struct DoubleCompressor
{
    explicit DoubleCompressor (LibraryTestProcessor& p)
    {
        view.state = &p.state;
        view.highParameter = p.host ("HighThreshold");
        view.lowParameter = p.host ("LowThreshold");
        view.levelValue = &p.live[0];
        view.setSize (W, H);
        // Refreshing once at construction brings the shown values in step with the processor
        // before a test changes anything.
        view.refresh();
    }
    DoubleCompressorWindow view;
};

struct Band
{
    // The band keeps pointers to these flags, so a test can change one later (as it does with
    // ratioLinesShown) without rebinding.
    explicit Band (LibraryTestProcessor& p) : view (&bypassed, &faded, &thresholdsShown, sidesShown, &ratioLinesShown)
    {
        view.state = &p.state;
        view.highParameter = p.host ("HighThreshold");
        view.lowParameter = p.host ("LowThreshold");
        view.lowRatioParameter = p.host ("BandLowRatio");
        view.highRatioParameter = p.host ("BandHighRatio");
        view.setSize (60, H);
    }
    bool bypassed = false, faded = false, thresholdsShown = true, ratioLinesShown = false;
    bool sidesShown[2] = { true, true };
    MultibandCompressorBandView view;
};
} // namespace

TEST_F (CompressorViewTest, TheCurveBendsAtTheThresholdAndTheMakeupLiftsIt)
{
    Compressor c (processor);
    const float w = (float) W, h = (float) H;
    // Worked case: with threshold -20 and slope 0.25, 0 dB in gives -20 + 20 x 0.25 = -15 dB out,
    // at y 15/60 h = h/4. With no knee, the threshold point appears twice. Makeup of 6 dB lifts
    // every point by 6/60 h = 0.1 h. With the 12 dB knee, -32 dB in maps to x 28/60 w and y 32/60
    // h, and -8 dB in gives -20 + 12 x 0.5 = -14 dB, at y 14/60 h.
    const struct
    {
        float threshold, slope, knee, makeup;
        std::vector<juce::Point<float>> points;
    } cases[] = {
        // The line above -20 dB rises a quarter as fast: it ends at -15 dB.
        { -20.0f, 0.25f, 0.0f, 0.0f, { { 0, h }, { 2 * w / 3, h / 3 }, { 2 * w / 3, h / 3 }, { w, h / 4 } } },
        { -20.0f, 0.25f, 0.0f, 6.0f, { { 0, 0.9f * h }, { 2 * w / 3, h / 3 - 0.1f * h }, { 2 * w / 3, h / 3 - 0.1f * h }, { w, 0.15f * h } } },
        // A 12 dB knee from -32 to -8 dB.
        { -20.0f, 0.5f, 12.0f, 0.0f, { { 0, h }, { 0.4666667f * w, 0.5333333f * h }, { 0.8666667f * w, 0.2333333f * h }, { w, h / 6 } } },
    };

    for (const auto& k : cases)
    {
        processor.live[0] = k.threshold;
        processor.live[1] = k.slope;
        processor.live[2] = k.knee;
        processor.live[4] = k.makeup;
        // Refresh copies the new live values into the view before makeCurve reads them.
        c.view.refresh();
        expectPoints (endPoints (c.view.makeCurve (w, h)), k.points, "compressor curve");
    }
    // The live values have not changed since the last case's refresh, so this refresh must report
    // nothing to repaint.
    EXPECT_FALSE (c.view.refresh()) << "nothing moved: no repaint";
}

TEST_F (CompressorViewTest, TheInputLevelShadesTheAreaUnderTheCurve)
{
    Compressor c (processor);
    processor.live[0] = -20.0f;
    processor.live[1] = 0.25f;
    // The expected colour for the shaded area: the accent at alpha 0x33 over the background.
    const auto shade = editortest::over (Palette::accent.withAlpha ((juce::uint8) 0x33), Palette::background);

    const struct
    {
        float level;     // dB + 100, as the engine's meters publish it
        float shadedTo;  // share of the width
    } cases[] = { { 100.0f, 1.0f }, { 46.67f, 0.0f }, { 20.0f, 0.0f }, { 73.33f, 0.5f } };

    // Worked level: 73.33 is -26.67 dB, 5/9 of the way across, so probes 0.1 and 0.4 are shaded
    // and 0.6 and 0.9 are clear. 100 is 0 dB and shades every probe. 20 is -80 dB, beyond the left
    // edge.
    for (const auto& k : cases)
    {
        processor.live[3] = k.level;
        c.view.refresh();
        const auto image = editortest::render (c.view);
        const int y = H - 12; // under the curve everywhere
        for (const float x : { 0.1f, 0.4f, 0.6f, 0.9f })
        {
            const bool shaded = x < k.shadedTo;
            EXPECT_EQ (editortest::pixelNear (image, (int) (x * W), y, shaded ? shade : Palette::background, 4), ::testing::AssertionSuccess())
                << "level " << k.level << " at " << x << " of the width should be " << (shaded ? "shaded" : "clear");
        }
    }
}

TEST_F (CompressorViewTest, ADiagonalDragEditsTwoParameters)
{
    Compressor c (processor);
    // The view's diagonal, about 384.2 pixels for 300 x 240.
    const float D = std::sqrt ((float) (W * W + H * H));
    const float step = 0.5f * D * 0.7071068f; // half the diagonal's length at 45 degrees
    const auto normalised = [this] (const char* id) { return processor.host (id)->convertTo0to1 (processor.plain (id)); };

    processor.set ("Threshold", -50.0f);
    processor.set ("Ratio", 5.0f);
    // Both drag checks compare against these values, taken after the sets and before the press.
    const float first = normalised ("Threshold"), second = normalised ("Ratio");

    mouse (c.view, &CompressorWindow::mouseDown, 50.0f, 200.0f);
    mouse (c.view, &CompressorWindow::mouseDrag, 50.0f + step, 200.0f - step); // up and to the right
    EXPECT_NEAR (normalised ("Threshold"), first + 0.5f, 1e-3f);
    EXPECT_NEAR (normalised ("Ratio"), second, 1e-3f);

    // This point is measured from the press at (50, 200), not from the previous drag point.
    // Threshold returns to its starting value, so the view derives each edit from the press
    // position.
    mouse (c.view, &CompressorWindow::mouseDrag, 50.0f + 10.0f, 200.0f + 10.0f); // down and to the right
    EXPECT_NEAR (normalised ("Threshold"), first, 1e-3f);
    // A (10, 10) move lies along the other diagonal, so only Ratio moves.
    EXPECT_NEAR (normalised ("Ratio"), second + 0.7071068f * 20.0f / (D / 2.0f), 1e-3f);
    mouse (c.view, &CompressorWindow::mouseUp, 60.0f, 210.0f);

    // A right press belongs to the owner: no edit.
    const auto before = values ({ "Threshold", "Ratio" });
    mouse (c.view, &CompressorWindow::mouseDown, 10.0f, 10.0f, juce::ModifierKeys::rightButtonModifier);
    mouse (c.view, &CompressorWindow::mouseDrag, 200.0f, 10.0f, juce::ModifierKeys::rightButtonModifier);
    EXPECT_EQ (values ({ "Threshold", "Ratio" }), before);
}

TEST_F (CompressorViewTest, WithoutItsLowThresholdTheDoubleCurveIsUnityBelowTheHighKnee)
{
    DoubleCompressor d (processor);
    // High threshold -20 dB, low threshold -40 dB.
    setThresholds (-20.0f, -40.0f);
    d.view.kneeInput = 0.0f;
    d.view.highSlopeInput = 0.5f;
    d.view.lowSlopeInput = 2.0f;
    d.view.lowEnabledInput = true;
    // The inputs just changed, so refresh reports a repaint.
    EXPECT_TRUE (d.view.refresh());
    const float w = (float) W, h = (float) H;

    // Expanding below -40 dB at slope 2: the left edge is at -80 dB, drawn at the bottom's twice.
    expectPoints (endPoints (d.view.makeCurve (w, h)),
                  { { 0, h * (1 + 1.0f / 3.0f) }, { w / 3, 2 * h / 3 }, { w / 3, 2 * h / 3 }, { 2 * w / 3, h / 3 }, { 2 * w / 3, h / 3 }, { w, h / 6 } },
                  "both thresholds");

    // With the low threshold off, the shown low slope becomes 1. Below the high knee, output then
    // equals input, which on screen is y = h - x h / w.
    d.view.lowEnabledInput = false;
    EXPECT_TRUE (d.view.refresh());
    EXPECT_FLOAT_EQ (d.view.lowSlope, 1.0f);
    const auto points = endPoints (d.view.makeCurve (w, h));
    for (const auto& p : points)
    {
        // Points to the right of the high threshold, at x 2w/3, follow the 0.5 slope and are
        // skipped.
        if (p.x > 2 * w / 3 + 1e-3f)
            continue;
        EXPECT_NEAR (p.y, h - p.x * h / w, 1e-3f) << "below the knee at x " << p.x;
    }

    // The shown slope stays 1: later refreshes find nothing to repaint.
    editortest::render (d.view);
    EXPECT_FALSE (d.view.refresh());
}

TEST_F (CompressorViewTest, DragsMoveBothThresholdsAndKeepTheirOrder)
{
    DoubleCompressor d (processor);
    // A drag moves both thresholds together by its vertical distance, at 60 dB per view height, so
    // H/6 is 10 dB, and each threshold stops at 0 dB or -60 dB. In the last case, H/4 is 15 dB
    // down: -40 reaches -55, while -50 would reach -65 and stops at -60.
    const struct
    {
        float high, low, from, to;
        float highAfter, lowAfter;
    } cases[] = {
        { -10.0f, -30.0f, 20.0f, 20.0f + H, -60.0f, -60.0f }, // a full height down leaves both at -60 dB
        { -10.0f, -30.0f, 200.0f, 200.0f - H / 6.0f, 0.0f, -20.0f }, // up 10 dB: the high one stops at 0 dB
        { -40.0f, -50.0f, 100.0f, 100.0f + H / 4.0f, -55.0f, -60.0f },
    };

    for (const auto& k : cases)
    {
        setThresholds (k.high, k.low);
        mouse (d.view, &DoubleCompressorWindow::mouseDown, 100.0f, k.from);
        mouse (d.view, &DoubleCompressorWindow::mouseDrag, 100.0f, k.to);
        mouse (d.view, &DoubleCompressorWindow::mouseUp, 100.0f, k.to);
        EXPECT_NEAR (processor.plain ("HighThreshold"), k.highAfter, 1e-3f) << "from " << k.high << " / " << k.low;
        EXPECT_NEAR (processor.plain ("LowThreshold"), k.lowAfter, 1e-3f) << "from " << k.high << " / " << k.low;
        // The release must leave no drag records behind.
        EXPECT_TRUE (d.view.drags.empty());
    }
}

TEST_F (CompressorViewTest, ABandPressTakesTheThresholdItIsNear)
{
    Band b (processor);
    // Maps -60..0 dB onto y H..0, so -30 dB is y 120.
    const auto yOf = [] (float decibels) { return (1.0f - (60.0f + decibels) / 60.0f) * (float) H; };
    // The taken threshold moves by drag minus press: pressing at -22 and dragging to -17 raises
    // the high one by 5 dB, to -15. A threshold dragged past the other pushes the other along: the
    // high one dragged 28 dB down from -20 ends at -48 and carries the low one from -40 to -48
    // with it.
    const struct
    {
        float high, low, press, drag; // dB
        MultibandCompressorBandView::Region region;
        float highAfter, lowAfter;
    } cases[] = {
        { -20.0f, -40.0f, -22.0f, -17.0f, MultibandCompressorBandView::Region::high, -15.0f, -40.0f },    // 2 dB below the high one
        { -20.0f, -40.0f, -5.0f, -10.0f, MultibandCompressorBandView::Region::high, -25.0f, -40.0f },     // above it
        { -20.0f, -40.0f, -42.5f, -45.0f, MultibandCompressorBandView::Region::low, -20.0f, -42.5f },
        { -20.0f, -40.0f, -30.0f, -25.0f, MultibandCompressorBandView::Region::between, -15.0f, -35.0f }, // halfway: both
        { -20.0f, -40.0f, -22.0f, -50.0f, MultibandCompressorBandView::Region::high, -48.0f, -48.0f },    // carries the low one
        { -20.0f, -40.0f, -38.0f, -10.0f, MultibandCompressorBandView::Region::low, -12.0f, -12.0f },     // carries the high one
    };

    for (const auto& k : cases)
    {
        setThresholds (k.high, k.low);
        EXPECT_EQ (b.view.regionAt (yOf (k.press)), k.region) << "press at " << k.press << " dB";
        mouse (b.view, &MultibandCompressorBandView::mouseDown, 30.0f, yOf (k.press));
        mouse (b.view, &MultibandCompressorBandView::mouseDrag, 30.0f, yOf (k.drag));
        mouse (b.view, &MultibandCompressorBandView::mouseUp, 30.0f, yOf (k.drag));
        EXPECT_NEAR (processor.plain ("HighThreshold"), k.highAfter, 0.3f) << "press at " << k.press << ", drag to " << k.drag;
        EXPECT_NEAR (processor.plain ("LowThreshold"), k.lowAfter, 0.3f) << "press at " << k.press << ", drag to " << k.drag;
    }

    // Hovering highlights what a press would take.
    setThresholds (-20.0f, -40.0f);
    // Hover with no buttons: -30 dB lies between the thresholds and marks both, while -50 dB lies
    // below the low one and marks only it.
    mouse (b.view, &MultibandCompressorBandView::mouseMove, 30.0f, yOf (-30.0f), {});
    EXPECT_TRUE (b.view.hoverHigh && b.view.hoverLow);
    mouse (b.view, &MultibandCompressorBandView::mouseMove, 30.0f, yOf (-50.0f), {});
    EXPECT_TRUE (! b.view.hoverHigh && b.view.hoverLow);
    // Leaving the view clears both hover flags.
    mouse (b.view, &MultibandCompressorBandView::mouseExit, 0.0f, 0.0f, {});
    EXPECT_TRUE (! b.view.hoverHigh && ! b.view.hoverLow);
}

TEST_F (CompressorViewTest, BandRatioLinesCrowdTowardsTheThresholdAndARatioOfZeroDrawsNone)
{
    Band b (processor);
    b.ratioLinesShown = true;
    // On 240 pixels, -30 dB is y 120 and -45 dB is y 180.
    setThresholds (-30.0f, -45.0f);
    processor.set ("BandHighRatio", 4.0f);
    processor.set ("BandLowRatio", 0.0f);

    const auto image = editortest::render (b.view);
    // High side: the threshold at y 120, lines every 120 / 4 = 30 pixels above it.
    const auto lineAt = [&] (int y) { return editortest::pixelsDifferingFrom (image, { 2, y - 1, 6, 3 }, editortest::over (b.view.highFillColour.withAlpha (0.4f), Palette::background), 6) > 0; };
    EXPECT_TRUE (lineAt (90));
    EXPECT_TRUE (lineAt (60));
    // Row 75 lies between the line rows 60 and 90.
    EXPECT_FALSE (lineAt (75));
    // Low side: a ratio of 0 puts no line anywhere below its threshold (y 180).
    const auto lowFill = editortest::over (b.view.lowFillColour.withAlpha (0.4f), Palette::background);
    // The strip runs from y 183 to H - 3, so the threshold's own rows around 180 are left out.
    EXPECT_EQ (editortest::pixelsDifferingFrom (image, { 2, 183, 6, H - 186 }, lowFill, 6), 0);
}

TEST_F (CompressorViewTest, MouseGesturesThroughTheWindowAreOneUndoableEditEach)
{
    // Real window events need a display; without one the test is skipped.
    SKIP_WITHOUT_DISPLAY();
    {
        Compressor c (processor);
        editortest::DesktopWindow window (c.view);
        // The recorded values let expectOneUndoableGesture check that a single undo step restores
        // both parameters.
        const auto before = beforeGesture ({ "Threshold", "Ratio" });
        dragThrough (window, c.view, { { 100, 150 }, { 130, 140 }, { 170, 130 } });
        expectOneUndoableGesture ({ "Threshold", "Ratio" }, before);
    }
    {
        DoubleCompressor d (processor);
        editortest::DesktopWindow window (d.view);
        const auto before = beforeGesture ({ "HighThreshold", "LowThreshold" });
        // Sixty pixels down is 15 dB, which the next line checks against the high threshold.
        dragThrough (window, d.view, { { 100, 50 }, { 100, 80 }, { 100, 110 } });
        EXPECT_NEAR (processor.plain ("HighThreshold"), -10.0f - 15.0f, 0.01f);
        expectOneUndoableGesture ({ "HighThreshold", "LowThreshold" }, before);
    }
    {
        Band b (processor);
        editortest::DesktopWindow window (b.view);
        // y 80 is -20 dB.
        moveTo (window, b.view, { 30, 80 }); // -20 dB: halfway between -10 and -30 dB
        EXPECT_TRUE (b.view.hoverHigh && b.view.hoverLow);
        const auto before = beforeGesture ({ "HighThreshold", "LowThreshold" });
        dragThrough (window, b.view, { { 30, 80 }, { 30, 60 }, { 30, 50 } });
        expectOneUndoableGesture ({ "HighThreshold", "LowThreshold" }, before);
    }
}
