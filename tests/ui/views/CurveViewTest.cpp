/*
 * Tests the curve views: the envelope shape's vertices, the sequencer step's segment for each
 * shape, and the sequencer grid's mouse handling. Clicks and drags on a step's footer cycle or
 * copy shapes, and drags in the value area set step values, snapped or not, as one undo
 * transaction. It also tests the bend view's curve and its diagonal drag. `Sequencer` builds four
 * steps bound to the processor's parameters, so each gesture is checked both on the parameter and
 * on the step's own cached values.
 */
#include "EditorTestSupport.h"
#include "ViewTestSupport.h"

#include "ui/views/ADSRShape.h"
#include "ui/views/CurveSequencerGrid.h"
#include "ui/views/SimpleCurveView.h"

#include <cmath>

using namespace viewtest;

namespace
{
// Four steps with value and shape parameters, attached to the processor's state, under one grid.
struct Sequencer
{
    static constexpr int stepCount = 4, width = 400, height = 500; // whole pixels at the values the tests point at

    // Step i gets parameter indices 2i (value, 0 to 1, default 0.5) and 2i + 1 (shape, whole
    // numbers 0 to 4, default 0). Each step is attached to the processor's state and placed in its
    // own 100 px column, so the grid's steps and the state stay in step.
    explicit Sequencer (ViewTestProcessor& processor)
    {
        for (int i = 0; i < stepCount; ++i)
        {
            const std::string prefix = "Step" + std::to_string (i);
            descriptors.push_back (std::make_unique<Parameter> (2 * i, prefix + "Value", ::ParameterSpec (0.0f, 1.0f, unitPlain), 0.5f, 0));
            descriptors.push_back (std::make_unique<Parameter> (2 * i + 1, prefix + "Shape", ::ParameterSpec (0.0f, 4.0f, unitInteger), 0.0f, 0));
            steps.push_back (std::make_unique<CurveSequencerStep> (i, descriptors[descriptors.size() - 2].get(), descriptors.back().get()));
            steps.back()->attach (processor.state);
            steps.back()->setBounds (i * width / stepCount, 0, width / stepCount, height);
            grid.steps.push_back (steps.back().get());
        }
        grid.state = &processor.state;
        grid.stepCount = stepCount;
        grid.setSize (width, height);
    }

    // These map test values to grid pixels at 400 x 500: the footer row at y 470, step centres at
    // 50, 150, 250 and 350, and value v at (1 - v) * 440, the top 88% being the value area.
    float footerY() const { return height * 0.94f; }
    float stepX (int i) const { return ((float) i + 0.5f) * width / stepCount; }
    float valueY (float value) const { return (1.0f - value) * height * 0.88f; }

    std::vector<std::unique_ptr<Parameter>> descriptors;
    std::vector<std::unique_ptr<CurveSequencerStep>> steps;
    CurveSequencerGrid grid;
};

class CurveViewTest : public editortest::EditorTest
{
protected:
    ViewTestProcessor processor;
};
} // namespace

TEST_F (CurveViewTest, EnvelopeShapeVertices)
{
    struct Case
    {
        float a, d, s, r;
        std::vector<juce::Point<float>> vertices;
    };
    const float W = 200.0f, H = 100.0f;
    // Each case pins the five vertices. Attack and decay of 1 take a quarter of the width each,
    // 0.5 takes an eighth, and 0 collapses them onto x 0. Sustain sets the height of the held
    // segment: 0 drops it to the bottom edge, 0.5 draws it at H / 2.
    for (const auto& c : { Case { 1, 1, 1, 1, { { 0, H }, { W / 4, 0 }, { W / 2, 0 }, { 3 * W / 4, 0 }, { W, H } } },
                           Case { 0, 0, 0, 0, { { 0, H }, { 0, 0 }, { 0, H }, { W / 4, H }, { W / 4, H } } },
                           Case { 0.5f, 0.5f, 0.5f, 0.5f, { { 0, H }, { W / 8, 0 }, { W / 4, H / 2 }, { W / 2, H / 2 }, { 3 * W / 4, H } } } })
    {
        ADSRShape shape;
        shape.attack = c.a;
        shape.decay = c.d;
        shape.sustain = c.s;
        shape.release = c.r;
        EXPECT_EQ (verticesOf (shape.makeShape (W, H)), c.vertices) << "attack " << c.a;
    }

    ADSRShape shape;
    bool clicks = true, childClicks = true;
    shape.getInterceptsMouseClicks (clicks, childClicks);
    EXPECT_FALSE (clicks || childClicks) << "the sliders under the shape take the clicks";
}

TEST_F (CurveViewTest, StepSegmentFollowsItsShape)
{
    struct Case
    {
        int shape;
        float value, next;
        float start, middle, end; // values at the left edge, the middle and the right edge
    };
    // No parameters are bound: the step's shape and values are set directly and only its path is
    // checked.
    CurveSequencerStep step (0, nullptr, nullptr);
    const float W = 100.0f, h = 88.0f;
    // Read from the expected values: shape 0 holds the value, shapes 1 and 4 run linearly to the
    // next step's value, shape 2 ends at 1 whatever the next value, and shape 3 starts at 1 and
    // falls to the step's own value.
    for (const auto& c : { Case { 0, 0.25f, 0.9f, 0.25f, 0.25f, 0.25f }, Case { 1, 0.25f, 0.75f, 0.25f, 0.5f, 0.75f },
                           Case { 2, 0.25f, 0.9f, 0.25f, 0.625f, 1.0f }, Case { 3, 0.2f, 0.9f, 1.0f, 0.6f, 0.2f },
                           Case { 4, 0.25f, 0.75f, 0.25f, 0.5f, 0.75f } })
    {
        SCOPED_TRACE ("shape " + juce::String (c.shape));
        step.shape = c.shape;
        step.value = c.value;
        step.nextValue = c.next;
        const auto vertices = verticesOf (step.makeCurve (W, h));
        // Interpolates linearly between the vertices around x and turns y back into a value, where
        // y = h reads 0. It returns -1 when x lies past the last vertex.
        auto valueAt = [&] (float x) {
            for (size_t i = 1; i < vertices.size(); ++i)
                if (vertices[i].x >= x)
                {
                    const auto a = vertices[i - 1], b = vertices[i];
                    const float t = b.x > a.x ? (x - a.x) / (b.x - a.x) : 1.0f;
                    return 1.0f - (a.y + t * (b.y - a.y)) / h;
                }
            return -1.0f;
        };
        EXPECT_NEAR (1.0f - vertices.front().y / h, c.start, 1e-5f);
        EXPECT_NEAR (valueAt (W / 2.0f), c.middle, 1e-5f);
        EXPECT_NEAR (1.0f - vertices.back().y / h, c.end, 1e-5f);
    }
}

TEST_F (CurveViewTest, StepFollowsItsParametersFromAnyChange)
{
    Sequencer sequencer (processor);
    auto& step = *sequencer.steps[1];
    step.dirty = false;

    processor.set ("Step1Value", 0.8f);
    EXPECT_FLOAT_EQ (step.value.load(), 0.8f);
    EXPECT_TRUE (step.dirty.load());

    // A shape of 2.6 reads as 3 on both the step and its footer, while step 0, which was not
    // touched, keeps the default 0.5.
    processor.set ("Step1Shape", 2.6f);
    EXPECT_EQ (step.shape.load(), 3);
    EXPECT_EQ (step.footer->shape.load(), 3);
    EXPECT_FLOAT_EQ (sequencer.steps[0]->value.load(), 0.5f);
}

TEST_F (CurveViewTest, FooterClicksCycleAndFooterDragsCopyShapes)
{
    Sequencer sequencer (processor);
    auto& grid = sequencer.grid;

    processor.set ("Step1Shape", 4.0f);
    // A press and release on a footer with no moves is a click. It raises the shape by one, so 4
    // wraps to 0.
    drag (grid, { sequencer.stepX (1), sequencer.footerY() }, {});
    EXPECT_FLOAT_EQ (processor.plain ("Step1Shape"), 0.0f) << "4 wraps to 0";

    processor.set ("Step0Shape", 2.0f);
    // Pressing on step 0's footer and moving over steps 1 to 3 copies step 0's shape onto each
    // step passed.
    drag (grid, { sequencer.stepX (0), sequencer.footerY() },
          { { sequencer.stepX (1), sequencer.footerY() }, { sequencer.stepX (2), sequencer.footerY() }, { sequencer.stepX (3), sequencer.footerY() } });
    for (const char* id : { "Step0Shape", "Step1Shape", "Step2Shape", "Step3Shape" })
        EXPECT_FLOAT_EQ (processor.plain (id), 2.0f) << id << ": copied, and the release elsewhere cycles nothing";
}

TEST_F (CurveViewTest, ValueDragsSetTheStepUnderThePointer)
{
    struct Case
    {
        bool snap;
        float pointer, stored;
    };
    Sequencer sequencer (processor);
    auto& grid = sequencer.grid;
    // Snapped, the pointer values 0.6, 0.875 and 0.1 are stored as 2/3, 1 and 0. Unsnapped, a
    // pointer above the top (1.5) is clamped to 1.
    for (const auto& c : { Case { false, 0.6f, 0.6f }, Case { true, 0.6f, 0.6666667f }, Case { true, 0.875f, 1.0f },
                           Case { true, 0.1f, 0.0f }, Case { false, 1.5f, 1.0f } })
    {
        SCOPED_TRACE (juce::String (c.pointer) + (c.snap ? " snapped" : ""));
        grid.snapToLines = c.snap;
        drag (grid, { sequencer.stepX (2), sequencer.valueY (c.pointer) }, {});
        EXPECT_NEAR (processor.plain ("Step2Value"), c.stored, 1e-4f);
        EXPECT_NEAR (sequencer.steps[2]->value.load(), c.stored, 1e-4f);
    }

    SCOPED_TRACE ("a drag sweeps across steps, in one undo transaction");
    grid.snapToLines = false;
    processor.state.copyState();
    drag (grid, { sequencer.stepX (0), sequencer.valueY (0.25f) }, { { sequencer.stepX (3), sequencer.valueY (0.75f) } });
    EXPECT_NEAR (processor.plain ("Step0Value"), 0.25f, 1e-4f);
    EXPECT_NEAR (processor.plain ("Step3Value"), 0.75f, 1e-4f);
    processor.state.copyState();
    // One undo brings both swept steps back to the 0.5 default, so the whole sweep was recorded as
    // a single transaction.
    processor.undoManager.undo();
    EXPECT_NEAR (processor.plain ("Step0Value"), 0.5f, 1e-4f);
    EXPECT_NEAR (processor.plain ("Step3Value"), 0.5f, 1e-4f);
}

TEST_F (CurveViewTest, PressesAtTheEdgesSelectTheOuterSteps)
{
    CurveSequencerGrid grid;
    grid.setSize (480, 200);
    // The grid is never given a step count here. The expected indices imply 16 columns of 30 px: x
    // 30 starts column 1, and x at or past the right edge or below 0 clamps to the outer steps.
    EXPECT_EQ (grid.stepAt (480.0f), 15);
    EXPECT_EQ (grid.stepAt (479.9f), 15);
    EXPECT_EQ (grid.stepAt (-3.0f), 0);
    EXPECT_EQ (grid.stepAt (30.0f), 1);
}

TEST_F (CurveViewTest, BendCurveRunsFromCornerToCorner)
{
    SimpleCurveView view;
    view.setSize (100, 100);
    const auto area = view.getLocalBounds().toFloat();

    for (const bool bipolar : { false, true })
    {
        SCOPED_TRACE (bipolar ? "bipolar" : "unipolar");
        view.bipolar = bipolar;
        // At amount 0 each vertex lies on the falling diagonal y = 100 - x. For any amount the
        // curve still starts at the bottom-left and ends at the top-right corner.
        for (const auto& p : verticesOf (view.makeCurve (area, 0.0f)))
            EXPECT_NEAR (p.y, 100.0f - p.x, 1e-3f) << "amount 0 draws the diagonal";
        for (const float amount : { -1.0f, -0.5f, 0.5f, 1.0f })
        {
            const auto vertices = verticesOf (view.makeCurve (area, amount));
            EXPECT_EQ (vertices.front(), juce::Point<float> (0.0f, 100.0f));
            EXPECT_EQ (vertices.back(), juce::Point<float> (100.0f, 0.0f));
            for (const auto& p : vertices)
                ASSERT_TRUE (std::isfinite (p.y)) << "amount " << amount << " at x " << p.x;
        }
    }

    EXPECT_LT (SimpleCurveView::bendCurve (0.5f, 0.5f), 0.5f) << "positive amounts bend below the diagonal";
    EXPECT_GT (SimpleCurveView::bendCurve (0.5f, -0.5f), 0.5f);
}

TEST_F (CurveViewTest, BendDragRaisesTheAmountByOnePerHalfDiagonal)
{
    SimpleCurveView view;
    view.setSize (100, 100);
    view.state = &processor.state;
    view.parameter = processor.parameter ("Bend");
    processor.set ("Bend", -0.5f);

    // The bend starts at -0.5. Moving 50 px along each axis covers 50√2, half the 100√2 diagonal,
    // which adds 1 and gives 0.5, split over two moves to show the drag accumulates.
    drag (view, { 20.0f, 20.0f }, { { 45.0f, 45.0f }, { 70.0f, 70.0f } });
    EXPECT_NEAR (processor.plain ("Bend"), 0.5f, 1e-4f);

    // A fresh drag of 70 px along each axis would add 1.4 to 0.5. The parameter's range stops it
    // at 1.
    drag (view, { 20.0f, 20.0f }, { { 90.0f, 90.0f } });
    EXPECT_FLOAT_EQ (processor.plain ("Bend"), 1.0f) << "clamped by the parameter";

    view.mouseDoubleClick (mouseAt (view, 50.0f, 50.0f, juce::ModifierKeys::leftButtonModifier, 2));
    EXPECT_FLOAT_EQ (processor.plain ("Bend"), 0.0f) << "back to the default";

    // A right-button press and drag leave the parameter at the default it was reset to.
    view.mouseDown (mouseAt (view, 20.0f, 20.0f, rightButton));
    view.mouseDrag (mouseAt (view, 90.0f, 90.0f, rightButton));
    EXPECT_FLOAT_EQ (processor.plain ("Bend"), 0.0f) << "the right button is the owner's";
}
