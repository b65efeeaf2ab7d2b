/*
 * Checks the editor's size-dependent metrics: the font height and the three stroke widths the free
 * functions return once the test helpers set an initial and a current editor height, and the units
 * EditorMetrics::computeFor derives from a height, a page count and whether a keyboard shows. The
 * parameterised cases compare exact floats. TearDown restores the design metrics, so later tests
 * start from them.
 */
#include "EditorTestSupport.h"

#include "ui/graphics/EditorMetrics.h"

namespace
{
struct MetricsCase
{
    const char* name;
    float initialHeight, currentHeight;
    float font, line, halfLine, thickLine;
};

// Lets googletest name a failing case by its name field.
void PrintTo (const MetricsCase& c, std::ostream* os) { *os << c.name; }

class EditorMetricsTest : public ::testing::TestWithParam<MetricsCase>
{
protected:
    void TearDown() override { editortest::setDesignMetrics(); }
};

// Exact single-precision results: the editor's layout and the sizes of every stroke follow them.
TEST_P (EditorMetricsTest, FontAndStrokesFollowTheMetrics)
{
    const auto& c = GetParam();
    // An initialHeight of 0 marks the state before any editor, which resetMetrics restores in
    // place of setting heights.
    if (c.initialHeight == 0.0f)
        editortest::resetMetrics();
    else
        editortest::setMetrics (c.initialHeight, c.currentHeight);

    EXPECT_EQ (scaledFont().getHeight(), c.font);
    EXPECT_EQ (lineWidth(), c.line);
    EXPECT_EQ (halfLineWidth(), c.halfLine);
    EXPECT_EQ (thickLineWidth(), c.thickLine);
}

// The font follows current over initial height: 270 of 540 halves 20.833332 to 10.416666, while
// the line width stops at its floor of 1.
INSTANTIATE_TEST_SUITE_P (Cases, EditorMetricsTest,
                          ::testing::Values (MetricsCase { "BeforeAnyEditor", 0.0f, 0.0f, 1.0f, 1.0f, 0.5f, 2.0f },
                                             MetricsCase { "OpenedAt540", 540.0f, 540.0f, 20.833332f, 1.5625f, 0.78125f, 4.5833335f },
                                             MetricsCase { "ResizedTo270", 540.0f, 270.0f, 10.416666f, 1.0f, 0.5f, 2.2916667f },
                                             // Tiny windows: the strokes stop at 1 and 2, the font has no floor but JUCE's 0.1.
                                             MetricsCase { "ResizedTo20", 540.0f, 20.0f, 0.7716049f, 1.0f, 0.5f, 2.0f }),
                          [] (const auto& info) { return std::string (info.param.name); });

TEST (EditorMetrics, UnitsOfAnEditorOpenedAt540WithPagesAndKeyboard)
{
    EditorMetrics m;
    m.computeFor (540.0f, 3, true);

    EXPECT_EQ (m.initialHeight, 540.0f);
    EXPECT_EQ (m.lineUnit, 2.25f);
    EXPECT_EQ (m.fontUnit, 30.0f);
    EXPECT_EQ (m.thickUnit, 3.3000002f);
    EXPECT_EQ (m.headerHeight, 52.5f);
    EXPECT_EQ (m.selectorHeight, 37.5f);
    EXPECT_EQ (m.keyboardHeight, 75.0f);
    // 540 less the header 52.5, selector 37.5 and keyboard 75 leaves 375, and 375 / 540 gives
    // 0.69444442.
    EXPECT_EQ (m.contentFraction, 0.69444442f);
}

TEST (EditorMetrics, OnePageAndNoKeyboardLeaveTheWholeHeightButTheHeader)
{
    EditorMetrics m;
    m.computeFor (360.0f, 1, false);

    EXPECT_EQ (m.selectorHeight, 0.0f);
    EXPECT_EQ (m.keyboardHeight, 0.0f);
    // Only the header is taken off: 35 of 360, the same ratio as 52.5 of 540, so the header scales
    // with the height.
    EXPECT_FLOAT_EQ (m.contentFraction, 325.0f / 360.0f);
}

TEST (EditorMetrics, ComputingLeavesTheCurrentHeightToTheResize)
{
    EditorMetrics m;
    m.currentHeight = 400.0f;
    m.computeFor (720.0f, 2, true);
    // computeFor leaves currentHeight alone, so it stays 400 after computing for 720.
    EXPECT_EQ (m.currentHeight, 400.0f);
}
} // namespace
