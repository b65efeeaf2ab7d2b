/*
 * Checks the crossover double slider bound to the fixture's processor: how frequencies map to
 * handle positions on a 20 Hz to 20 kHz note scale, which handle a left press takes, that right
 * presses change nothing, what it draws, how off-thread listeners behave, and that a real drag is
 * one undo step. The fixture's helpers set both parameters from scale positions and send mouse
 * events at a fraction of a 400-pixel width, so every case is written in positions from 0 to 1.
 */
#include "BoundViews.h"
#include "RealMouse.h"
#include "ui/views/NoteScale.h"

#include <thread>

using namespace libraryviewtest;

namespace
{
// Maps a 0..1 position to a frequency on the same 20 Hz to 20 kHz range as CrossoverLow and
// CrossoverHigh. For example, at (1/3) is 200 Hz, one decade up from 20 Hz out of three decades.
float at (float position)
{
    return NoteScale::frequencyAt (position, { 20.0f, 20000.0f, "" });
}

class DoubleSliderViewTest : public LibraryViewTest
{
protected:
    // Only the parameters are set. The handle positions follow through the crossover's own
    // listener, which later checks read back from lowPosition and highPosition.
    void place (float low, float high)
    {
        processor.set ("CrossoverLow", at (low));
        processor.set ("CrossoverHigh", at (high));
    }

    // x is a fraction of the 400-pixel width that the drawing test also counts, and y is fixed at
    // 30 inside the view. Every event carries the left button.
    void press (float x) { crossover.view.mouseDown (editortest::mouseEvent (crossover.view, { x * 400.0f, 30.0f }, juce::ModifierKeys::leftButtonModifier)); }
    void dragTo (float x) { crossover.view.mouseDrag (editortest::mouseEvent (crossover.view, { x * 400.0f, 30.0f }, juce::ModifierKeys::leftButtonModifier)); }
    void release (float x) { crossover.view.mouseUp (editortest::mouseEvent (crossover.view, { x * 400.0f, 30.0f }, juce::ModifierKeys::leftButtonModifier)); }

    // Declared after the base fixture's processor, so the processor exists when the view's
    // listener reads the default values.
    BoundCrossover crossover { processor };
};
} // namespace

TEST_F (DoubleSliderViewTest, PlacesFrequenciesOnTheNoteScale)
{
    const struct
    {
        float start, end, frequency, position;
    } cases[] = {
        { 20.0f, 20000.0f, 632.4555f, 0.5f }, // the geometric middle of three decades
        { 20.0f, 20000.0f, 20.0f, 0.0f },
        { 20.0f, 20000.0f, 20000.0f, 1.0f },
        { 20.0f, 20000.0f, 200.0f, 1.0f / 3.0f },
        { 100.0f, 1600.0f, 400.0f, 0.5f },
        { 100.0f, 1600.0f, 50.0f, -0.25f }, // outside the range: not clamped
    };

    for (const auto& c : cases)
    {
        const ParameterRangeInfo range { c.start, c.end, "X" };
        // Seeded with -9, outside every expected position, so a call that never writes its output
        // fails instead of passing by chance.
        float position = -9.0f;
        DoubleSliderView::frequencyToPosition (c.frequency, &position, &range);
        EXPECT_NEAR (position, c.position, 1e-4f) << c.frequency << " Hz in " << c.start << ".." << c.end;
        // Checks the reverse direction through NoteScale, with a tolerance that scales with the
        // frequency (1e-4 of it).
        EXPECT_NEAR (NoteScale::frequencyAt (c.position, range), c.frequency, c.frequency * 1e-4f);
    }
    // sqrt (20 × 20000) = sqrt (400000) ≈ 632.456 Hz, the geometric midpoint, is where position
    // 0.5 lands.
    EXPECT_NEAR (at (0.5f), 632.46f, 0.01f);

    // The owner's listener placed the handles from the defaults (200 and 2000 Hz).
    EXPECT_NEAR (crossover.view.lowPosition.load(), 1.0f / 3.0f, 1e-4f);
    // 2000 Hz is two of the three decades above 20 Hz, which gives 2/3.
    EXPECT_NEAR (crossover.view.highPosition.load(), 2.0f / 3.0f, 1e-4f);
}

TEST_F (DoubleSliderViewTest, APressPicksTheNearerHandleOrBothBetweenThem)
{
    const struct
    {
        float low, high, press, drag;
        DoubleSliderView::DragMode mode;
        float lowAfter, highAfter;
    } cases[] = {
        { 0.3f, 0.7f, 0.5f, 0.6f, DoubleSliderView::dragBoth, 0.4f, 0.8f },  // both move by the travel
        { 0.3f, 0.7f, 0.5f, 0.9f, DoubleSliderView::dragBoth, 0.7f, 1.0f },  // ... each kept within 0..1
        { 0.3f, 0.7f, 0.5f, 0.0f, DoubleSliderView::dragBoth, 0.0f, 0.2f },
        { 0.3f, 0.7f, 0.34f, 0.2f, DoubleSliderView::dragLow, 0.2f, 0.7f },  // within 0.05 of the low handle
        { 0.3f, 0.7f, 0.1f, 0.25f, DoubleSliderView::dragLow, 0.25f, 0.7f }, // outside: the nearer jumps
        { 0.3f, 0.7f, 0.95f, 0.8f, DoubleSliderView::dragHigh, 0.3f, 0.8f },
        { 0.5f, 0.5f, 0.5f, 0.6f, DoubleSliderView::dragHigh, 0.5f, 0.6f },  // equally near: the high one
        { 0.3f, 0.7f, 0.2f, 0.9f, DoubleSliderView::dragLow, 0.9f, 0.7f },   // handles may pass each other
        { 0.3f, 0.7f, 0.2f, 1.4f, DoubleSliderView::dragLow, 1.0f, 0.7f },   // a single handle stops at the edge
    };

    // Worked case: low 0.3 and high 0.7, pressed at 0.5, gives dragBoth. Dragging to 0.9 is a
    // travel of 0.4, so high would reach 1.1 and is held at 1.0, while low still moves the full
    // 0.4 to 0.7. Each handle is clamped on its own, so the gap between them is not kept.
    for (const auto& c : cases)
    {
        // Each case starts from its own handle placement, which overwrites whatever the previous
        // case's drag left behind.
        place (c.low, c.high);
        press (c.press);
        // dragMode is compared as a juce::int64, so the expected enumerator is cast to match.
        EXPECT_EQ (crossover.view.dragMode, (juce::int64) c.mode) << "press at " << c.press;
        dragTo (c.drag);
        release (c.drag);
        // Releasing the button returns the view to noDrag before the next case presses again.
        EXPECT_EQ (crossover.view.dragMode, (juce::int64) DoubleSliderView::noDrag);

        // Tolerance is 1e-3 of the expected frequency, so the parameter values and the view's
        // positions must agree.
        EXPECT_NEAR (processor.plain ("CrossoverLow"), at (c.lowAfter), at (c.lowAfter) * 1e-3f) << "press " << c.press << ", drag " << c.drag;
        EXPECT_NEAR (processor.plain ("CrossoverHigh"), at (c.highAfter), at (c.highAfter) * 1e-3f) << "press " << c.press << ", drag " << c.drag;
        EXPECT_NEAR (crossover.view.lowPosition.load(), c.lowAfter, 1e-3f);
        EXPECT_NEAR (crossover.view.highPosition.load(), c.highAfter, 1e-3f);
    }
}

TEST_F (DoubleSliderViewTest, RightPressesMoveNothing)
{
    const auto before = values ({ "CrossoverLow", "CrossoverHigh" });
    // Only a press and a drag are sent, with no release. The check is that neither event with the
    // right button writes either parameter.
    crossover.view.mouseDown (editortest::mouseEvent (crossover.view, { 10.0f, 30.0f }, juce::ModifierKeys::rightButtonModifier));
    crossover.view.mouseDrag (editortest::mouseEvent (crossover.view, { 300.0f, 30.0f }, juce::ModifierKeys::rightButtonModifier));
    EXPECT_EQ (values ({ "CrossoverLow", "CrossoverHigh" }), before);
}

TEST_F (DoubleSliderViewTest, DrawsThreeBandsAndTheFrequencies)
{
    auto image = editortest::render (crossover.view);
    const juce::Colour green (0xff54bd61), blue (0xff00b8f8), coral (0xffff6759);
    EXPECT_TRUE (editortest::pixelNear (image, 60, 10, green));
    EXPECT_TRUE (editortest::pixelNear (image, 200, 10, blue));
    EXPECT_TRUE (editortest::pixelNear (image, 340, 10, coral));
    // x 133 is a third of 400 pixels, where the default 200 Hz handle sits, and 40 is a looser
    // colour tolerance.
    EXPECT_TRUE (editortest::pixelNear (image, 133, 30, juce::Colours::white, 40)); // the low handle at a third
    EXPECT_EQ (crossover.view.lowLabel.getText(), "200 Hz");
    EXPECT_EQ (crossover.view.highLabel.getText(), "2000 Hz");

    // Handles that passed each other leave no middle band.
    place (0.9f, 0.7f);
    // Setting the parameters only marks the view. repaintIfDirty pulls the new positions in before
    // the render.
    crossover.view.repaintIfDirty();
    image = editortest::render (crossover.view);
    // A one-pixel row at y 5 across all 400 pixels has no blue pixel, so no middle band appears
    // when low (0.9) is above high (0.7).
    EXPECT_EQ (editortest::pixelsDifferingFrom (image, { 0, 5, 400, 1 }, blue, 20), 400);
    // With the handles crossed, x 320 (0.8 of the width) reads coral and x 240 (0.6) reads green.
    EXPECT_TRUE (editortest::pixelNear (image, 320, 10, coral));
    EXPECT_TRUE (editortest::pixelNear (image, 240, 10, green));

    crossover.view.setDimmed (true);
    image = editortest::render (crossover.view);
    // The dimmed picture is expected to equal green at alpha 0x4c (76 of 255, about 30%) laid over
    // the background colour.
    EXPECT_TRUE (editortest::pixelNear (image, 100, 10, editortest::over (green.withAlpha ((juce::uint8) 0x4c), Palette::background)));
}

TEST_F (DoubleSliderViewTest, ListenersOnAnotherThreadOnlyStoreAndMark)
{
    // Writes 200 normalised values from a second thread. The last one, at i = 199, is 0.9.
    std::thread automation ([this] {
        for (int i = 0; i < 200; ++i)
            processor.host ("CrossoverLow")->setValueNotifyingHost ((float) (i % 10) / 10.0f);
    });
    // Joined before any check, so every listener call has already run, on the automation thread.
    automation.join();
    // The off-thread listener only stored the value and set the dirty flag. The flag stays set
    // until the owner repaints.
    EXPECT_TRUE (crossover.view.dirty.load());
    crossover.view.repaintIfDirty();
    EXPECT_FALSE (crossover.view.dirty.load());
    // After the repaint the low handle is the note-scale proportion of whatever plain frequency
    // the last write left.
    EXPECT_NEAR (crossover.view.lowPosition.load(), NoteScale::proportionOf (processor.plain ("CrossoverLow"), { 20.0f, 20000.0f, "" }), 1e-4f);
}

TEST_F (DoubleSliderViewTest, ADragThroughTheWindowIsOneUndoableEdit)
{
    SKIP_WITHOUT_DISPLAY();
    // Puts the view in a real desktop window, which needs a display and is skipped without one.
    editortest::DesktopWindow window (crossover.view);
    // Flushes earlier changes and clears the undo history, so only the gesture below can add a
    // transaction.
    const auto before = beforeGesture ({ "CrossoverLow", "CrossoverHigh" });

    // The press at x 200 (0.5) falls between the default handles at 1/3 and 2/3, so both move. The
    // travel to x 260 is 60 of 400 pixels, 0.15 of the width.
    dragThrough (window, crossover.view, { { 200, 30 }, { 240, 30 }, { 260, 30 } });

    // Loose absolute tolerances, 1 Hz low and 10 Hz high, allow for pixel rounding in the real
    // window's events.
    EXPECT_NEAR (processor.plain ("CrossoverLow"), at (1.0f / 3.0f + 0.15f), 1.0f);
    EXPECT_NEAR (processor.plain ("CrossoverHigh"), at (2.0f / 3.0f + 0.15f), 10.0f);
    expectOneUndoableGesture ({ "CrossoverLow", "CrossoverHigh" }, before);
}
