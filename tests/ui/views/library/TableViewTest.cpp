/*
 * Tests for the table waveshaper, wavetable and waveshaper windows: synthetic tables are fed to
 * the views through raw pointers, the paths they build are read back, and presses and drags are
 * checked against the host parameters they write. TableSource builds rows of 400 samples from
 * shape functions and hands a view the table, its row count and its change flag before calling
 * refresh. bind wires the fixture processor's state, two host parameters and two live values, then
 * sizes the view. subPathHeights reduces a path to the y of each vertex, one list per sub-path, so
 * heights can be compared whatever the x spacing. Tests that need a real window skip when there is
 * no display.
 */
#include "LibraryViewTestSupport.h"
#include "RealMouse.h"

#include "ui/views/TableWaveshaperWindow.h"
#include "ui/views/WaveshaperWindow.h"
#include "ui/views/WavetableWindow.h"

#include <cmath>

using namespace libraryviewtest;

namespace
{
// Every bound view gets this size, so expected heights are fractions of H (200 px) and expected x
// positions fractions of W (400 px).
constexpr int W = 400, H = 200;

// A table of `rows` rows of 400 samples and the flags its data source raises.
struct TableSource
{
    // Each row samples its shape at u = i / 400 for i from 0 to 399, so u never reaches 1. Rows
    // are appended one after another to a single flat vector.
    explicit TableSource (std::vector<std::function<float (float)>> rowShapes)
    {
        for (const auto& shape : rowShapes)
            for (int i = 0; i < 400; ++i)
                samples.push_back (shape ((float) i / 400.0f));
        // The row count comes from the number of shapes, so an empty list gives 0 rows and no
        // samples.
        rows = (int) rowShapes.size();
    }

    // The view keeps raw pointers to this object's members, so the TableSource must outlive every
    // refresh and paint of that view.
    template <typename Window>
    void feed (Window& view)
    {
        view.table = samples.data();
        view.rowCountSource = &rows;
        view.tableChanged = &changed;
        // The flag is raised before refresh, so that call sees a changed table.
        changed = true;
        view.refresh();
    }

    std::vector<float> samples;
    // The views read these through pointers to atomics. The stress test moves the same kind of
    // fields from another thread.
    std::atomic<int> rows { 0 };
    std::atomic<bool> changed { false };
};

std::function<float (float)> constant (float value)
{
    return [value] (float) { return value; };
}

// A row holds the given number of whole periods. Because u stops at 399/400, the last sample does
// not repeat the first.
std::function<float (float)> sine (float cycles)
{
    return [cycles] (float u) { return std::sin (2.0f * juce::MathConstants<float>::pi * cycles * u); };
}

// The y of every vertex of every sub-path, sub-path after sub-path.
std::vector<std::vector<float>> subPathHeights (const juce::Path& path)
{
    // Only startNewSubPath and lineTo contribute vertices. Curve segments and closePath are passed
    // over.
    std::vector<std::vector<float>> result;
    for (juce::Path::Iterator i (path); i.next();)
    {
        // Each new sub-path opens a new list, and the lineTo vertices that follow are appended to
        // the newest list.
        if (i.elementType == juce::Path::Iterator::startNewSubPath)
            result.emplace_back();
        if (i.elementType == juce::Path::Iterator::startNewSubPath || i.elementType == juce::Path::Iterator::lineTo)
            result.back().push_back (i.y1);
    }
    return result;
}

class TableViewTest : public LibraryViewTest
{
protected:
    // bind connects the position to live[0] and the second value to live[1]. The refresh test
    // moves both.
    template <typename Window>
    void bind (Window& view)
    {
        view.state = &processor.state;
        view.heightParameter = processor.host ("TableHeight");
        view.widthParameter = processor.host ("TableWidth");
        view.positionValue = &processor.live[0];
        view.secondValue = &processor.live[1];
        view.setSize (W, H);
    }
};
} // namespace

TEST_F (TableViewTest, FlatCurvesInterpolateBetweenRows)
{
    TableWaveshaperWindow view;
    bind (view);
    TableSource source ({ sine (1.0f), sine (3.0f) });
    source.feed (view);
    // In flat mode a value s sits at (0.5 - 0.45 s) of the height. For example, s = 1 gives 0.05 ×
    // 200 = 10 px, and s = -1 gives 190 px.
    const auto flatY = [] (float s) { return (0.5f - 0.45f * s) * (float) H; };

    // Positions between rows interpolate. Positions outside 0 to 1 give the nearest end row.
    const struct
    {
        float position;
        std::function<float (float)> expected;
    } cases[] = {
        { 0.0f, sine (1.0f) },
        { 0.5f, [] (float u) { return 0.5f * (sine (1.0f) (u) + sine (3.0f) (u)); } }, // the mean of both rows
        { 1.0f, sine (3.0f) },                                                          // the second row exactly
        { 7.0f, sine (3.0f) },                                                          // a position beyond the table: the last row
        { -1.0f, sine (1.0f) },
    };

    for (const auto& c : cases)
    {
        juce::Path curve;
        view.addTableCurve (c.position, curve);
        const auto heights = subPathHeights (curve);
        // There is one sub-path with one vertex per table sample, which is why the size is exactly
        // 400.
        ASSERT_EQ (heights.size(), 1u);
        ASSERT_EQ (heights[0].size(), 400u);
        // The sampled indices include both ends of the row.
        for (const int i : { 0, 37, 133, 250, 399 })
            EXPECT_NEAR (heights[0][(std::size_t) i], flatY (c.expected ((float) i / 400.0f)), 1e-3f) << "position " << c.position << ", sample " << i;
    }

    // Full scale in flat mode: 1 at 0.05 of the height from the top, -1 at 0.95.
    EXPECT_FLOAT_EQ (view.curvePoint (0.5f, 1.0f, 0.5f).y, 0.05f * H);
    // A value of 1 lands at 10 px and a value of -1 at 190 px, which is the flatY mapping checked
    // at full scale.
    EXPECT_FLOAT_EQ (view.curvePoint (0.5f, -1.0f, 0.5f).y, 0.95f * H);
    // x is a fraction of the width: 0.25 gives 100 px.
    EXPECT_FLOAT_EQ (view.curvePoint (0.25f, 0.0f, 0.5f).x, 0.25f * W);
}

TEST_F (TableViewTest, StackedRowsClimbFromPositionZeroAtTheBottom)
{
    WavetableWindow wavetable;
    TableWaveshaperWindow shaper;
    bind (wavetable);
    bind (shaper);
    // Only the shaper needs threeD raised for a stack. The wavetable below fills stackPath without
    // it.
    shaper.threeD = true;

    // Five rows of silence: each drawn curve is a flat line at its layer's height.
    TableSource five ({ constant (0.0f), constant (0.0f), constant (0.0f), constant (0.0f), constant (0.0f) });
    five.feed (shaper);
    // With five rows, one curve is drawn per row.
    ASSERT_EQ (shaper.curveCount, 5u);
    editortest::render (shaper);
    const auto layers = subPathHeights (shaper.stackPath);
    ASSERT_EQ (layers.size(), 5u);
    // Positions 0, .25, .5, .75, 1 lie on layers 1, .75, .5, .25, 0: (5m + 1) / 7 of the height.
    const float expected[] = { 6.0f / 7.0f, 4.75f / 7.0f, 3.5f / 7.0f, 2.25f / 7.0f, 1.0f / 7.0f };
    // Position 0 sits on layer 1, giving 6/7 × 200 ≈ 171.4 px, which is the lowest line. Position
    // 1 sits on layer 0, giving 1/7 × 200 ≈ 28.6 px.
    for (std::size_t j = 0; j < 5; ++j)
        EXPECT_NEAR (layers[j].front(), expected[j] * H, 1e-3f) << "curve " << j;

    // A wavetable stacks at most six rows of a longer table; a one-row table sits at layer 0.5.
    TableSource eight ({ constant (0), constant (0), constant (0), constant (0), constant (0), constant (0), constant (0), constant (0) });
    eight.feed (wavetable);
    // rows reports all 8 table rows, while curveCount is capped at 6.
    EXPECT_EQ (wavetable.rows, 8u);
    EXPECT_EQ (wavetable.curveCount, 6u);
    editortest::render (wavetable);
    EXPECT_EQ (subPathHeights (wavetable.stackPath).size(), 6u);

    TableSource one ({ constant (0.5f) });
    one.feed (wavetable);
    EXPECT_EQ (wavetable.curveCount, 1u);
    for (const float position : { 0.0f, 0.3f, 1.0f })
    {
        juce::Path curve;
        wavetable.addTableCurve (position, curve);
        // The single row of value 0.5 sits at layer 0.5 for every position: (0.5 + 1) / 3 = 0.5,
        // then minus 0.38 × 0.5 gives 0.31 × 200 = 62 px.
        EXPECT_NEAR (subPathHeights (curve)[0][10], ((0.5f + 1.0f) / 3.0f - 0.38f * 0.5f) * H, 1e-3f) << "position " << position;
    }
}

TEST_F (TableViewTest, TheOwnersRefreshRebuildsOnlyWhatChanged)
{
    TableWaveshaperWindow view;
    bind (view);
    TableSource source ({ sine (1.0f), sine (2.0f) });
    source.feed (view);
    std::atomic<bool> reset { false };
    view.resetRequest = &reset;
    view.threeD = true;
    editortest::render (view);
    ASSERT_FALSE (view.stackPath.isEmpty());
    ASSERT_FALSE (view.curvePath.isEmpty());

    // refresh returns true only when something it watches has moved.
    EXPECT_FALSE (view.refresh()) << "nothing changed";

    // Moving the position alone empties curvePath but keeps stackPath, so only the current row is
    // rebuilt.
    processor.live[0] = 0.75f; // the position: only the current row
    EXPECT_TRUE (view.refresh());
    EXPECT_FLOAT_EQ (view.position, 0.75f);
    EXPECT_TRUE (view.curvePath.isEmpty());
    EXPECT_FALSE (view.stackPath.isEmpty());
    editortest::render (view);

    // The loop runs twice. The first round raises live[1]; the null entry stands for raising the
    // reset flag instead.
    for (auto* raise : { &processor.live[1], static_cast<std::atomic<float>*> (nullptr) })
    {
        if (raise != nullptr)
            *raise = 0.2f; // the second value: everything
        else
            reset = true; // the data source's reset: everything
        EXPECT_TRUE (view.refresh());
        EXPECT_TRUE (view.curvePath.isEmpty());
        EXPECT_TRUE (view.stackPath.isEmpty());
        // A refresh that honours the reset request also clears it.
        EXPECT_FALSE (reset.load());
        // Rendering rebuilds both paths, so the next round starts from paths that are not empty.
        editortest::render (view);
    }
}

// A press maps the pointer to height = 100 × (1 - y / H) and width = 200 × x / W - 100. For
// example, the point (W/4, H/2) gives height 50 and width -50.
TEST_F (TableViewTest, APressSetsHeightAndWidthFromThePointer)
{
    WavetableWindow view;
    bind (view);
    const struct
    {
        float x, y, height, width;
    } cases[] = { { 0, 0, 100, -100 }, { W, H, 0, 100 }, { W / 2.0f, H / 4.0f, 75, 0 }, { W / 4.0f, H / 2.0f, 50, -50 } };

    for (const auto& c : cases)
    {
        // The press is released at the same point, so these values come from the press alone.
        view.mouseDown (editortest::mouseEvent (view, { c.x, c.y }, juce::ModifierKeys::leftButtonModifier));
        view.mouseUp (editortest::mouseEvent (view, { c.x, c.y }, juce::ModifierKeys::leftButtonModifier));
        EXPECT_NEAR (processor.plain ("TableHeight"), c.height, 1e-3f) << "press at " << c.x << ", " << c.y;
        EXPECT_NEAR (processor.plain ("TableWidth"), c.width, 1e-3f) << "press at " << c.x << ", " << c.y;
    }
}

TEST_F (TableViewTest, WaveshaperCurvesHaveTheirShapesAndStayFinite)
{
    const struct
    {
        int type;
        float x, amount, y;
    } outputs[] = {
        { 0, 1.5f, 1.0f, 1.0f },   // flat beyond the inner guides
        { 0, -1.4f, 1.0f, -1.0f },
        { 0, 0.5f, 1.0f, 0.5f },
        { 1, 1.0f, 1.0f, 1.0f },   // (x - x^3 / 3) x 1.5
        { 2, 1.0f, 1.0f, 1.0f },   // tanh(k x) / tanh(k)
        { 4, 1.0f, 1.0f, 1.0f },
        { 5, 0.0f, 1.0f, -1.0f },  // 2x^2 - 1 at 0
        { 5, 1.5f, 1.0f, 1.0f },
        { 6, -1.2f, 1.0f, -1.0f },
        { 7, 0.0f, 1.0f, 1.0f },
        { 8, 1.0f, 1.0f, 1.0f },
        { 10, 0.25f, 1.0f, 0.7071068f }, // |x|^0.25
        { 10, -0.25f, 1.0f, -0.7071068f },
    };
    // Each case checks the output of one curve type at a single input x with amount 1.
    for (const auto& o : outputs)
        EXPECT_NEAR (WaveshaperWindow::curveOutput (o.type, o.x, o.amount), o.y, 1e-4f) << "type " << o.type << " at " << o.x;

    // Amounts beyond the usual range: a negative exponent (type 10), a zero denominator (type 9),
    // k = 0 (type 2). Every point of every type stays finite.
    WaveshaperWindow view;
    view.setSize (W, H);
    // This covers 12 types times 6 amounts, 72 curves in all. ASSERT stops the test at the first
    // vertex that is not finite.
    for (int type = 0; type < 12; ++type)
        for (const float amount : { -0.05f, 0.0f, 1.0f, 1.0204082f, 2.0f, 10.0f })
        {
            view.curveType = type;
            view.amount = amount;
            view.foldDepth = 0.5f;
            view.foldRate = 0.3f;
            for (juce::Path::Iterator i (view.buildCurve()); i.next();)
                ASSERT_TRUE (std::isfinite (i.x1) && std::isfinite (i.y1)) << "type " << type << ", amount " << amount;
        }
}

TEST_F (TableViewTest, DraggingTheWaveshaperUpByOneOutputUnitAddsAHundred)
{
    WaveshaperWindow view;
    view.state = &processor.state;
    view.firstHostParameter = processor.host ("ShaperDrive");
    view.secondHostParameter = processor.host ("ShaperBias");
    view.setSize (W, 320); // one output unit at zoom 1.6 is 320 / 3.2 = 100 pixels

    // One input unit spans 400 / 1.6 = 250 px across. The drag moves half a unit across and one
    // output unit up, giving bias 0.5 and drive 200.
    const float unitUp = 320 / 3.2f, unitAcross = W / 1.6f;
    view.mouseDown (editortest::mouseEvent (view, { 100.0f, 250.0f }, juce::ModifierKeys::leftButtonModifier));
    view.mouseDrag (editortest::mouseEvent (view, { 100.0f + unitAcross / 2.0f, 250.0f - unitUp }, juce::ModifierKeys::leftButtonModifier));
    EXPECT_NEAR (processor.plain ("ShaperDrive"), 200.0f, 1e-3f);
    EXPECT_NEAR (processor.plain ("ShaperBias"), 0.5f, 1e-3f);

    // Without both parameters a drag does nothing.
    WaveshaperWindow unbound;
    unbound.firstHostParameter = processor.host ("ShaperDrive");
    unbound.setSize (W, H);
    unbound.mouseDown (editortest::mouseEvent (unbound, { 10.0f, 10.0f }, juce::ModifierKeys::leftButtonModifier));
    unbound.mouseDrag (editortest::mouseEvent (unbound, { 10.0f, 190.0f }, juce::ModifierKeys::leftButtonModifier));
    EXPECT_NEAR (processor.plain ("ShaperDrive"), 200.0f, 1e-3f);
}

TEST_F (TableViewTest, DragsThroughTheWindowAreOneUndoableEditEach)
{
    SKIP_WITHOUT_DISPLAY();
    {
        TableWaveshaperWindow view;
        bind (view);
        editortest::DesktopWindow window (view);
        // The parameter values are recorded before the gesture so the undo check can compare
        // against them.
        const auto before = beforeGesture ({ "TableHeight", "TableWidth" });
        // The gesture ends at (0, 0), which gives height 100 and width -100, as for a press there.
        dragThrough (window, view, { { 300, 150 }, { 100, 60 }, { 0, 0 } });
        EXPECT_NEAR (processor.plain ("TableHeight"), 100.0f, 1e-3f);
        EXPECT_NEAR (processor.plain ("TableWidth"), -100.0f, 1e-3f);
        // The whole drag, with all its intermediate points, must form exactly one undoable edit.
        expectOneUndoableGesture ({ "TableHeight", "TableWidth" }, before);
    }
    {
        WaveshaperWindow view;
        view.state = &processor.state;
        view.firstHostParameter = processor.host ("ShaperDrive");
        view.secondHostParameter = processor.host ("ShaperBias");
        view.setSize (W, H);
        editortest::DesktopWindow window (view);
        const auto before = beforeGesture ({ "ShaperDrive", "ShaperBias" });
        // The drag travels 125 px across, which at 250 px per unit is half a unit, so bias is 0.5.
        // It travels 125 px up, which at 200 / 3.2 = 62.5 px per unit is two units, so drive gains
        // 200.
        dragThrough (window, view, { { 100, 150 }, { 150, 120 }, { 225, 25 } });
        EXPECT_NEAR (processor.plain ("ShaperDrive"), 100.0f + 200.0f, 0.01f);
        EXPECT_NEAR (processor.plain ("ShaperBias"), 0.5f, 1e-3f);
        expectOneUndoableGesture ({ "ShaperDrive", "ShaperBias" }, before);
    }
}
