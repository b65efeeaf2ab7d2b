// Mouse edits through JUCE's own event dispatch: each block sits in a window of its own (under a
// virtual X server in CI) and gets its presses and drags through the window's peer, as from a
// person. Every press that edits is one undo step that brings back all it changed; right clicks
// reach the control editor once and edit nothing.

#include "DesktopWindow.h"
#include "LibraryControlsTestSupport.h"

#include "ui/controls/CompressorViewContainer.h"
#include "ui/controls/CurveSequencerContainer.h"
#include "ui/controls/DoubleCompressorViewContainer.h"
#include "ui/controls/DoubleFilterContainer.h"
#include "ui/controls/DoubleSliderContainer.h"
#include "ui/controls/MultibandCompressorContainer.h"
#include "ui/controls/PhaserViewContainer.h"
#include "ui/controls/SampleViewContainer.h"
#include "ui/controls/SimpleCurveContainer.h"
#include "ui/controls/StepSequencerContainer.h"
#include "ui/controls/TableWaveshaperViewContainer.h"
#include "ui/controls/WaveshaperViewContainer.h"
#include "ui/controls/WavetableViewContainer.h"

using namespace librarytest;
using namespace LibraryIndex;

namespace
{
// Fixture for gestures that go through a real window: it keeps the library fixture's rig and adds
// helpers that press, drag and right click through an editortest::DesktopWindow, and a check that
// a gesture makes exactly one undo step.
class MouseEditsTest : public LibraryControlsTest
{
protected:
    void SetUp() override
    {
        LibraryControlsTest::SetUp();
        // Set after the base SetUp and before any block is made, because the tests below rely on
        // pixel sizes that follow from these metrics, such as the curve grid's height of 200 and
        // the step height of 200.
        controlstest::setRoundMetrics();
    }

    // The left button pressed at the first point, held through the others, released at the last.
    static void drag (editortest::DesktopWindow& window, juce::Component& target, std::vector<juce::Point<int>> points)
    {
        // Press is called for every point with the left button held, and only the last point gets
        // a release, so the whole list is one gesture from button down to button up.
        for (const auto& p : points)
            window.press (target, p, juce::ModifierKeys::leftButtonModifier);
        // points must not be empty, since back() is read for the release point.
        window.release (target, points.back());
    }

    static void rightClick (editortest::DesktopWindow& window, juce::Component& target, juce::Point<int> at)
    {
        // Press and release fall on the same point with no movement in between, so a control that
        // edits on drags has nothing to follow.
        window.press (target, at, juce::ModifierKeys::rightButtonModifier);
        window.release (target, at);
    }

    std::vector<float> values (const std::vector<int>& indices)
    {
        // Reads rig.plain for each index in the given order, so two snapshots taken over the same
        // list compare position by position.
        std::vector<float> result;
        for (int i : indices)
            result.push_back (rig.plain (i));
        return result;
    }

    // Runs a gesture from a clean undo history: every listed parameter moves, and one undo step,
    // the only one, brings them all back.
    void expectOneUndoStep (const char* what, const std::vector<int>& changed, const std::function<void()>& gesture)
    {
        // Clearing the history first means undoSteps counts only what the gesture adds, so a
        // result of 1 is exactly one transaction.
        rig.forgetUndoHistory();
        const auto before = values (changed);
        gesture();
        const auto after = values (changed);
        // A listed parameter that did not move fails here, and the message names its ID from the
        // rig's entry.
        for (std::size_t i = 0; i < changed.size(); ++i)
            EXPECT_NE (after[i], before[i]) << what << ": " << rig.entry (changed[i])->id << " was not written";
        // One step, not one per parameter or one per drag event; a gesture that opened several
        // transactions would show more than one.
        EXPECT_EQ (rig.undoSteps(), 1) << what;
        rig.processor->undoManager.undo();
        const auto undone = values (changed);
        // A single undo must return every listed parameter to its value before the gesture, so all
        // of them must have been written within that one step.
        for (std::size_t i = 0; i < changed.size(); ++i)
            EXPECT_FLOAT_EQ (undone[i], before[i]) << what << ": " << rig.entry (changed[i])->id << " not restored by one undo";
    }
};

// GTEST_SKIP returns from the test body, so this macro has to come first in each test, before any
// window is made.
#define SKIP_WITHOUT_DISPLAY() \
    if (! editortest::hasDisplay()) \
    GTEST_SKIP() << "needs an X display (CTest runs this binary under Xvfb)"
} // namespace

TEST_F (MouseEditsTest, StepsFlipOnAClickAndFollowADragOneUndoStepEach)
{
    SKIP_WITHOUT_DISPLAY();
    // Step1 plus the 15 steps after it, in 340 × 220; with the round metrics each step is 200 high
    // and 21 wide.
    auto block = rig.make<StepSequencerContainer> (ContainerType::StepSequencer, Step1, indices (Step1 + 1, 15), { 0, 0, 340, 220 });
    editortest::DesktopWindow window (*block);
    // The comment's 0.75 is the value the fixture gives Step3; the first click starts from it.
    auto& step = *block->steps[2]; // Step3, 0.75

    expectOneUndoStep ("a click", { Step1 + 2 }, [&] { window.click (step, { 10, 100 }); });
    // Exact equality holds because undo restores the stored value itself rather than recomputing
    // it.
    EXPECT_EQ (rig.plain (Step1 + 2), 0.75f) << "undone";
    // 0.75 lies above the start of the range, so a click goes to the start, 0; from the start, the
    // next click goes to the end, 1.
    window.click (step, { 10, 100 });
    EXPECT_EQ (rig.plain (Step1 + 2), 0.0f) << "above its start: to the start";
    window.click (step, { 10, 100 });
    EXPECT_EQ (rig.plain (Step1 + 2), 1.0f) << "at its start: to the end";

    // From y 100 through 120 to 150 in a step 200 high, the value ends at 1 − 150/200 = 0.25,
    // which differs from the 1.0 it starts at.
    expectOneUndoStep ("a drag", { Step1 + 2 }, [&] { drag (window, step, { { 10, 100 }, { 10, 120 }, { 10, 150 } }); });

    rightClick (window, step, { 10, 100 });
    // The delegate records each control editor request; exactly one must arrive, from the step and
    // not also from the block.
    ASSERT_EQ (rig.delegate.requests.size(), 1u) << "one request, from the step";
    EXPECT_EQ (rig.delegate.names (0), (std::vector<juce::String> { "STEP3" }));
    // The drag was undone back to 1.0, and the right click leaves it there.
    EXPECT_EQ (rig.plain (Step1 + 2), 1.0f) << "a right click edits nothing";
}

TEST_F (MouseEditsTest, CurveGridDragsSnapToTheLinesAndFooterClicksCycleTheShape)
{
    SKIP_WITHOUT_DISPLAY();
    // With all sixteen shapes linked, the grid keeps 0.88 of its height for values and the rest
    // for the footers.
    auto linked = indices (Step1 + 1, 15);
    for (int i : indices (Shape1, 16))
        linked.push_back (i);
    auto block = rig.make<CurveSequencerContainer> (ContainerType::CurveSequencer, Step1, linked, { 0, 0, 324, 220 });
    editortest::DesktopWindow window (*block);
    auto& grid = *block->grid;
    grid.snapToLines = true;
    // 200 × 0.88 gives the value area of 176 that the snapping cases below are measured against.
    ASSERT_EQ (grid.getHeight(), 200); // a value area of 176

    struct Case
    {
        int y;
        float expected;
    };
    // 70 pixels down is 0.602: the 2/3 line is nearest; 22 down is 0.875, halfway between 1 and
    // 3/4: the first line wins.
    for (const auto c : { Case { 70, 0.6666667f }, Case { 22, 1.0f } })
    {
        // Each case starts from 0.3, a value that differs from both snapped results, so the "was
        // written" check in expectOneUndoStep has something to see.
        rig.setPlain (Step1 + 3, 0.3f);
        expectOneUndoStep ("a snapped drag", { Step1 + 3 }, [&] {
            // The block is 324 wide, so the grid's columns are 20 wide and x 70 lies in column 3,
            // which is Step1 + 3.
            drag (window, grid, { { 70, 150 }, { 70, c.y } });
            // Checked inside the gesture because expectOneUndoStep undoes the drag afterwards.
            EXPECT_FLOAT_EQ (rig.plain (Step1 + 3), c.expected) << c.y;
        });
    }

    // x 110 is the middle of column 5, and y 190 lies below the 176-pixel value area, in the
    // footer strip, so the click reaches Shape1 + 5 rather than the step's value.
    expectOneUndoStep ("a footer click", { Shape1 + 5 }, [&] { window.click (grid, { 5 * 20 + 10, 190 }); });
    // The undo put shape 5 back to 0, its fixture value (5 % 5), so this second click cycles it to
    // 1 again.
    window.click (grid, { 5 * 20 + 10, 190 });
    EXPECT_EQ (rig.plain (Shape1 + 5), 1.0f) << "shape 0 cycles to 1, written to the integer parameter";
    // The footer's shape atomic takes the parameter's value only when the block ticks.
    tick (*block);
    EXPECT_EQ (block->grid->steps[5]->footer->shape.load(), 1);
}

TEST_F (MouseEditsTest, PanelDragsAreOneUndoStepEach)
{
    SKIP_WITHOUT_DISPLAY();
    struct Case
    {
        const char* what;
        ContainerType type;
        int primary;
        std::vector<int> linked;
        juce::Rectangle<int> bounds;
        std::vector<int> changed;
        // Which component to drag and where, once the block is attached and laid out.
        std::function<std::pair<juce::Component*, std::vector<juce::Point<int>>> (UIContainer&)> where;
    };
    // Produces three points, the centre, half the delta and the full delta, so the drag passes one
    // point in between; the halving is integer division.
    const auto centreDrag = [] (juce::Point<int> delta) {
        return [delta] (UIContainer& block) {
            const auto c = block.getLocalBounds().getCentre();
            return std::pair (static_cast<juce::Component*> (&block), std::vector<juce::Point<int>> { c, c + delta / 2, c + delta });
        };
    };
    const Case cases[] = {
        { "phaser", ContainerType::PhaserView, PhaserMix, { PhaserFrequency }, { 0, 0, 254, 120 }, { PhaserFrequency }, centreDrag ({ 40, 10 }) },
        { "crossover between its handles", ContainerType::DoubleSlider, CrossoverLow, { CrossoverHigh }, { 0, 0, 300, 70 },
          { CrossoverLow, CrossoverHigh }, [] (UIContainer& b) {
              // The view's centre lies between the two handles, so a 20-pixel move to the right is
              // expected to shift both crossover points at once.
              auto& view = *dynamic_cast<DoubleSliderContainer&> (b).view;
              const auto c = view.getLocalBounds().getCentre();
              return std::pair (static_cast<juce::Component*> (&view), std::vector<juce::Point<int>> { c, c + juce::Point<int> (20, 0) });
          } },
        { "double filter handle", ContainerType::DoubleFilter, LowPassFrequency, indices (LowPassResonance, 7), { 0, 0, 400, 200 },
          { LowPassFrequency, LowPassResonance }, [] (UIContainer& b) {
              auto& view = *dynamic_cast<DoubleFilterContainer&> (b).view;
              // The drag starts on the first handle's point; moving left and down is expected to
              // change both the frequency and the resonance.
              const auto h = view.firstHandle.get();
              return std::pair (static_cast<juce::Component*> (&view), std::vector<juce::Point<int>> { h, h + juce::Point<int> (-30, 20) });
          } },
        { "bend curve", ContainerType::SimpleCurve, Bend, { BendMarkers, BendMode }, { 0, 0, 200, 200 }, { Bend }, [] (UIContainer& b) {
              auto& view = *dynamic_cast<SimpleCurveContainer&> (b).view;
              return std::pair (static_cast<juce::Component*> (&view), std::vector<juce::Point<int>> { { 50, 50 }, { 80, 80 } });
          } },
        { "waveshaper", ContainerType::WaveshaperView, ShaperType, { ShaperDrive, ShaperBias }, { 0, 0, 220, 180 }, { ShaperDrive, ShaperBias },
          centreDrag ({ 20, -20 }) },
        { "compressor", ContainerType::CompressorView, CompressorDisplay, { CompressorThreshold, CompressorRatio }, { 0, 0, 200, 200 },
          { CompressorThreshold, CompressorRatio }, centreDrag ({ 30, 0 }) },
        { "dynamics", ContainerType::DoubleCompressorView, DynamicsLevel, { UpperThreshold, LowerThreshold }, { 0, 0, 200, 200 },
          { UpperThreshold, LowerThreshold }, centreDrag ({ 0, -20 }) },
        { "a multiband band between its thresholds", ContainerType::MultibandCompressor, BandLevels, indices (LowLowerThreshold, 12),
          { 0, 0, 300, 200 }, { LowLowerThreshold, LowUpperThreshold }, [] (UIContainer& b) {
              // Band 0's view is dragged 15 pixels down from its centre, between its two
              // thresholds, and both of band 0's thresholds must move.
              auto& view = *dynamic_cast<MultibandCompressorContainer&> (b).bands[0]->view;
              const auto c = view.getLocalBounds().getCentre();
              return std::pair (static_cast<juce::Component*> (&view), std::vector<juce::Point<int>> { c, c + juce::Point<int> (0, 15) });
          } },
        { "a wavetable press", ContainerType::WavetableView, TablePosition, { TableWarp }, { 0, 0, 304, 220 }, { TablePosition, TableWarp },
          [] (UIContainer& b) {
              auto& view = *dynamic_cast<WavetableViewContainer&> (b).window;
              // A single point gives a press and a release at the same place, so the press alone
              // has to write both parameters in one step.
              return std::pair (static_cast<juce::Component*> (&view), std::vector<juce::Point<int>> { { 200, 30 } });
          } },
    };

    for (const auto& c : cases)
    {
        auto block = rig.make (c.type, c.primary, c.linked, c.bounds);
        ASSERT_NE (block, nullptr) << c.what;
        // Declared after the block, so each iteration destroys the window before the block it
        // shows.
        editortest::DesktopWindow window (*block);
        const auto [target, points] = c.where (*block);
        // The bindings are copied into init-captures, so the gesture holds its own target and
        // points.
        expectOneUndoStep (c.what, c.changed, [&, target = target, points = points] { drag (window, *target, points); });
    }
}

TEST_F (MouseEditsTest, TheLowPassSwitchAndTheTableToggleClick)
{
    SKIP_WITHOUT_DISPLAY();
    auto filter = rig.make<DoubleFilterContainer> (ContainerType::DoubleFilter, LowPassFrequency, indices (LowPassResonance, 7), { 0, 0, 400, 200 });
    {
        // This window lives only in the enclosing braces, so it is gone before the shaper's window
        // is made.
        editortest::DesktopWindow window (*filter);
        expectOneUndoStep ("LP switch", { LowPassOn }, [&] { window.clickCentre (*filter->view->lowPassSwitch->button); });
        // After the undo restored LowPassOn, a second click turns it off, and the view's
        // firstEnabled flag already reads false with no tick in between.
        window.clickCentre (*filter->view->lowPassSwitch->button);
        EXPECT_EQ (rig.plain (LowPassOn), 0.0f);
        EXPECT_FALSE (filter->view->firstEnabled.load());
    }

    auto shaper = rig.make<TableWaveshaperViewContainer> (ContainerType::TableWaveshaperView, TablePosition, { TableWarp, TableSymmetry },
                                                          { 0, 0, 304, 220 });
    editortest::DesktopWindow window (*shaper);
    // Clearing the history here lets the toggle's check below require zero steps.
    rig.forgetUndoHistory();
    window.clickCentre (*shaper->toggle);
    EXPECT_TRUE (shaper->window->threeD) << "2D to 3D";
    // The toggle flips only the view's threeD state, so it must add nothing to the undo history.
    EXPECT_EQ (rig.undoSteps(), 0) << "the toggle is no parameter";
    expectOneUndoStep ("symmetry switch", { TableSymmetry }, [&] { window.clickCentre (*shaper->symmetrySwitch->button); });
}

TEST_F (MouseEditsTest, EachSampleCursorDragIsAnUndoStepOfItsOwn)
{
    SKIP_WITHOUT_DISPLAY();
    // The sample view in 404 × 168, with SampleDisplay as its primary and the eight parameters
    // from SampleReverse.
    auto block = rig.make<SampleViewContainer> (ContainerType::SampleView, SampleDisplay, indices (SampleReverse, 8), { 0, 0, 404, 168 });
    editortest::DesktopWindow window (*block);
    auto& controls = *block->view->window->controls;
    auto& first = *controls.cursors[0];
    const auto press = first.getLocalBounds().getCentre();
    const auto width = controls.getWidth();

    rig.forgetUndoHistory();
    // Each cursor is dragged from its own centre, so the move is exactly width / 8 pixels.
    drag (window, first, { press, press + juce::Point<int> (width / 8, 0) });
    const float afterFirst = rig.plain (SampleStart);
    // Starting from 10 %, an eighth of the width adds 12.5 %, giving 22.5; the tolerance of 2
    // covers pixel rounding.
    EXPECT_NEAR (afterFirst, 10.0f + 12.5f, 2.0f) << "an eighth of the width to the right of 10 %";
    tick (*block);
    // The cursor's position is a fraction of the width, while the parameter is in percent, hence
    // the division by 100: 22.5 % becomes 0.225.
    EXPECT_NEAR (first.position, afterFirst / 100.0f, 1.0e-5f) << "the parameter moves the cursor on the next tick";

    rig.flush(); // as the parameter state's timer does between two gestures of a person
    auto& second = *controls.cursors[1];
    drag (window, second, { second.getLocalBounds().getCentre(), second.getLocalBounds().getCentre() - juce::Point<int> (width / 10, 0) });
    // The second cursor moves a tenth of the width to the left, and each drag must stay a step of
    // its own.
    EXPECT_EQ (rig.undoSteps(), 2) << "two drags, two steps";
    rig.processor->undoManager.undo();
    // One undo takes back only the second drag: SampleEnd returns to 80, while SampleStart keeps
    // the first drag's value.
    EXPECT_FLOAT_EQ (rig.plain (SampleEnd), 80.0f);
    EXPECT_FLOAT_EQ (rig.plain (SampleStart), afterFirst);
}

TEST_F (MouseEditsTest, RightClicksReachTheControlEditorOnceFromAnyPart)
{
    SKIP_WITHOUT_DISPLAY();
    struct Case
    {
        const char* what;
        ContainerType type;
        int primary;
        std::vector<int> linked;
        // Returns the part to right click, looked up after the block is laid out inside its
        // window.
        std::function<juce::Component& (UIContainer&)> target;
        std::vector<juce::String> names;
    };
    const Case cases[] = {
        { "a multiband band's view", ContainerType::MultibandCompressor, BandLevels, indices (LowLowerThreshold, 12),
          [] (UIContainer& b) -> juce::Component& { return *dynamic_cast<MultibandCompressorContainer&> (b).bands[2]->view; },
          { "HIGH LOWER THRESHOLD", "HIGH UPPER THRESHOLD" } },
        { "a multiband band's title", ContainerType::MultibandCompressor, BandLevels, indices (LowLowerThreshold, 12),
          [] (UIContainer& b) -> juce::Component& { return *dynamic_cast<MultibandCompressorContainer&> (b).bands[0]->titleLabel; },
          { "LOW LOWER THRESHOLD", "LOW UPPER THRESHOLD" } },
        { "the wavetable's position fader", ContainerType::WavetableView, TablePosition, { TableWarp },
          [] (UIContainer& b) -> juce::Component& { return *dynamic_cast<WavetableViewContainer&> (b).primarySlider->slider; },
          { "TABLE POSITION", "TABLE WARP" } },
        { "the wavetable's toggle", ContainerType::WavetableView, TablePosition, { TableWarp },
          [] (UIContainer& b) -> juce::Component& { return *dynamic_cast<WavetableViewContainer&> (b).toggle; },
          { "TABLE POSITION", "TABLE WARP" } },
        { "the double filter's switch", ContainerType::DoubleFilter, LowPassFrequency, indices (LowPassResonance, 7),
          [] (UIContainer& b) -> juce::Component& { return *dynamic_cast<DoubleFilterContainer&> (b).view->lowPassSwitch->button; },
          { "HIGH PASS FREQUENCY", "LOW PASS FREQUENCY" } },
        { "the waveshaper's curve", ContainerType::WaveshaperView, ShaperType, { ShaperDrive, ShaperBias },
          [] (UIContainer& b) -> juce::Component& { return *dynamic_cast<WaveshaperViewContainer&> (b).window; },
          { "TITLE" } },
    };

    for (const auto& c : cases)
    {
        // Cleared for each case, so the size check counts only this case's click.
        rig.delegate.requests.clear();
        auto block = rig.make (c.type, c.primary, c.linked, { 0, 0, 304, 220 });
        editortest::DesktopWindow window (*block);
        // The whole parameter state is taken as XML, so an edit to any parameter, not just the
        // block's own, would show in the comparison.
        const auto before = rig.processor->copyState().toXmlString();
        auto& target = c.target (*block);
        rightClick (window, target, target.getLocalBounds().getCentre());
        ASSERT_EQ (rig.delegate.requests.size(), 1u) << c.what;
        // Band 2's view names the HIGH thresholds and band 0's title names the LOW ones, so the
        // request follows the band that was clicked.
        EXPECT_EQ (rig.delegate.names (0), c.names) << c.what;
        // Ticked before the second snapshot, so a change held back until the next refresh would
        // also show.
        tick (*block);
        EXPECT_EQ (rig.processor->copyState().toXmlString(), before) << c.what << ": a right click edited";
    }

    // The phaser answers no right click.
    rig.delegate.requests.clear();
    auto phaser = rig.make (ContainerType::PhaserView, PhaserMix, { PhaserFrequency }, { 0, 0, 254, 120 });
    editortest::DesktopWindow window (*phaser);
    // The point 100, 60 lies near the middle of the 254 × 120 phaser.
    rightClick (window, *phaser, { 100, 60 });
    EXPECT_TRUE (rig.delegate.requests.empty());
}
