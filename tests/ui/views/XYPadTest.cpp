/*
 * Tests the XY pad views, each bound by BoundPad to two parameters of a fresh ViewTestProcessor.
 * Gestures go in through drag or through direct mouse calls. Each result is checked two ways: as
 * plain parameter values read back from the processor, and as the view's own normalised x and y
 * atomics. Across the cases PadX spans 0..10 with default 5 and PadY spans -1..1 with default 0,
 * so a normalised 0.75 reads as 7.5 and 0.5. Undo grouping is checked through the processor's undo
 * manager, and one case renders the view to check what it draws.
 */
#include "EditorTestSupport.h"
#include "ViewTestSupport.h"

#include "ui/views/FilterView.h"
#include "ui/views/HalvardXYControlView.h"
#include "ui/views/XYMidiView.h"

using namespace viewtest;

namespace
{
// The fixture holds one processor per test, so parameter values and undo history never carry from
// one test to the next.
class XYPadTest : public editortest::EditorTest
{
protected:
    ViewTestProcessor processor;
};
} // namespace

TEST_F (XYPadTest, ADragWritesBothParametersInOneUndoTransaction)
{
    BoundPad<XYMidiView> pad (processor, "PadX", "PadY");
    // Flushes the state before the gesture, so the undo step checked later holds only the drag's
    // own writes.
    processor.state.copyState();

    // Press at (50, 120), then two moves. Only the last point, (150, 40), sets the values it ends
    // on: three quarters along each axis, which is 7.5 of 0..10 and 0.5 of -1..1.
    drag (pad.view, { 50.0f, 120.0f }, { { 100.0f, 80.0f }, { 150.0f, 40.0f } });
    EXPECT_NEAR (processor.plain ("PadX"), 7.5f, 1e-4f);
    EXPECT_NEAR (processor.plain ("PadY"), 0.5f, 1e-4f);
    EXPECT_NEAR (pad.view.x.load(), 0.75f, 1e-5f);
    EXPECT_NEAR (pad.view.y.load(), 0.75f, 1e-5f);

    processor.state.copyState(); // a flush of the state's tree adds nothing to undo
    ASSERT_TRUE (processor.undoManager.canUndo());
    // A single undo must bring both parameters back to their defaults, which holds only if the
    // drag wrote both inside one transaction.
    processor.undoManager.undo();
    EXPECT_FLOAT_EQ (processor.plain ("PadX"), 5.0f);
    EXPECT_FLOAT_EQ (processor.plain ("PadY"), 0.0f);
}

TEST_F (XYPadTest, AHostChangeMovesThePadAndMarksItDirty)
{
    BoundPad<XYControlView> pad (processor, "PadX", "PadY");
    EXPECT_FLOAT_EQ (pad.view.x.load(), 0.5f); // synced from the defaults
    EXPECT_FLOAT_EQ (pad.view.y.load(), 0.5f);

    // A host write of 2.5 on the 0..10 range arrives at the view as normalised 0.25.
    processor.set ("PadX", 2.5f);
    EXPECT_FLOAT_EQ (pad.view.x.load(), 0.25f);
    EXPECT_TRUE (pad.view.dirty.load());
    // Repainting consumes the dirty flag that the host change set.
    pad.view.repaintIfDirty();
    EXPECT_FALSE (pad.view.dirty.load());

    // The view ignores a parameter id that is bound to neither axis: both coordinates stay where
    // they were.
    pad.view.applyParameterValue ("Stop", 1.0f); // not one of its axes
    EXPECT_FLOAT_EQ (pad.view.x.load(), 0.25f);
    EXPECT_FLOAT_EQ (pad.view.y.load(), 0.5f);
}

// Where each pad goes when the button is released at (3/4, 1/4) of its ranges.
TEST_F (XYPadTest, ReleaseReturnsToRestOnlyWithoutHold)
{
    {
        SCOPED_TRACE ("plain pad: hold off, rest (0, 0): both parameters go to their range starts");
        BoundPad<XYControlView> pad (processor, "PadX", "PadY");
        // Press and release at (150, 120) with no moves in between. Without hold, the release
        // sends both parameters to the rest point, whatever the press wrote.
        drag (pad.view, { 150.0f, 120.0f }, {});
        EXPECT_FLOAT_EQ (processor.plain ("PadX"), 0.0f);
        EXPECT_FLOAT_EQ (processor.plain ("PadY"), -1.0f);
        // The release must also end the drag state.
        EXPECT_FALSE (pad.view.dragging);
    }
    {
        SCOPED_TRACE ("MIDI pad: holds");
        BoundPad<XYMidiView> pad (processor, "PadX", "PadY");
        drag (pad.view, { 150.0f, 120.0f }, {});
        EXPECT_NEAR (processor.plain ("PadX"), 7.5f, 1e-4f);
        EXPECT_NEAR (processor.plain ("PadY"), -0.5f, 1e-4f);

        SCOPED_TRACE ("switching hold off writes the centre of both ranges");
        // Turning hold off writes the rest point at once, rather than waiting for the next
        // release.
        pad.view.setHold (false);
        EXPECT_FLOAT_EQ (processor.plain ("PadX"), 5.0f);
        EXPECT_FLOAT_EQ (processor.plain ("PadY"), 0.0f);
        EXPECT_FLOAT_EQ (pad.view.x.load(), 0.5f);

        SCOPED_TRACE ("and now the release returns it to the centre");
        drag (pad.view, { 150.0f, 120.0f }, {});
        EXPECT_FLOAT_EQ (processor.plain ("PadX"), 5.0f);
        EXPECT_FLOAT_EQ (processor.plain ("PadY"), 0.0f);
    }
    {
        SCOPED_TRACE ("filter pad: holds");
        BoundPad<FilterView> pad (processor, "FilterCutoff", "FilterResonance");
        // A press at the top-left corner sends cutoff to its range start, 20, and resonance to its
        // top, 24. Because this pad holds, they stay there after the release.
        drag (pad.view, { 0.0f, 0.0f }, {});
        EXPECT_FLOAT_EQ (processor.plain ("FilterCutoff"), 20.0f);
        EXPECT_FLOAT_EQ (processor.plain ("FilterResonance"), 24.0f);
    }
}

TEST_F (XYPadTest, TheRightButtonChangesNothingAndOpensNoTransaction)
{
    BoundPad<XYControlView> pad (processor, "PadX", "PadY");
    // Opening a named transaction first means that any new transaction begun by the right-button
    // gesture would change the current name.
    processor.undoManager.beginNewTransaction ("before");

    pad.view.mouseDown (mouseAt (pad.view, 10.0f, 10.0f, rightButton));
    pad.view.mouseDrag (mouseAt (pad.view, 190.0f, 140.0f, rightButton));
    pad.view.mouseUp (mouseAt (pad.view, 190.0f, 140.0f, rightButton));

    EXPECT_EQ (processor.undoManager.getCurrentTransactionName(), "before");
    EXPECT_FLOAT_EQ (processor.plain ("PadX"), 5.0f);
    EXPECT_FLOAT_EQ (processor.plain ("PadY"), 0.0f);
    EXPECT_FALSE (pad.view.dragging);
}

TEST_F (XYPadTest, PointerBeyondAnEdgeCountsAsOnIt)
{
    BoundPad<XYMidiView> pad (processor, "PadX", "PadY");
    drag (pad.view, { 100.0f, 80.0f }, { { -40.0f, 400.0f } });
    EXPECT_FLOAT_EQ (processor.plain ("PadX"), 0.0f);
    EXPECT_FLOAT_EQ (processor.plain ("PadY"), -1.0f);
}

TEST_F (XYPadTest, HalvardPadHoldsItsStopParameterWhileDown)
{
    // A 340 x 340 pad, so its centre is at (170, 170).
    BoundPad<HalvardXYControlView> pad (processor, "PadX", "PadY", 340, 340);
    const auto stopRange = rangeOf ("Stop");
    pad.view.setStopParameter (&stopRange, nullptr, processor.parameter ("Stop"));

    // The square's edge lies h/7.2 from the centre at rest and h/6.8 while the stop value is set:
    // a pixel between the two shows the square only while the pointer is down.
    const int between = 170 - (int) (340.0f / 7.0f);
    // Renders the view and tests the pixel straight above the centre, at row 122. The two edges
    // lie 340 / 7.2 = 47.2 and 340 / 6.8 = 50 pixels from the centre, and 340 / 7 truncates to 48,
    // which puts the probe between them.
    auto squareCoversProbe = [&] {
        const auto image = editortest::render (pad.view);
        return image.getPixelAt (170, between).getBrightness() > 0.9f;
    };
    EXPECT_FALSE (squareCoversProbe());

    // The press at the bottom-left corner sets Stop to 1 and shows 50ms.
    pad.view.mouseDown (mouseAt (pad.view, 0.0f, 340.0f));
    EXPECT_FLOAT_EQ (processor.plain ("Stop"), 1.0f);
    EXPECT_TRUE (squareCoversProbe());
    EXPECT_EQ (pad.view.timeLabel->getText(), "50ms");

    // Dragging past the top edge to the top centre changes the label to 2000ms.
    pad.view.mouseDrag (mouseAt (pad.view, 170.0f, -5.0f));
    squareCoversProbe();
    EXPECT_EQ (pad.view.timeLabel->getText(), "2000ms");

    // The release sets Stop back to 0, empties the label and returns the drawn x to 0. PadY keeps
    // the 1 it took at the top edge.
    pad.view.mouseUp (mouseAt (pad.view, 170.0f, -5.0f));
    EXPECT_FLOAT_EQ (processor.plain ("Stop"), 0.0f);
    EXPECT_FALSE (squareCoversProbe());
    EXPECT_EQ (pad.view.timeLabel->getText(), "");
    EXPECT_FLOAT_EQ (pad.view.x.load(), 0.0f); // drawn at the origin; the parameters keep their values
    EXPECT_NEAR (processor.plain ("PadY"), 1.0f, 1e-5f);
}
