// The step sequencer (a click flips a step between its range's ends, a drag sets it from the
// pointer's height) and the curve sequencer (layout, right clicks by zone, steps chained to their
// neighbours, band colours), driven through their handlers as JUCE calls them.

#include "LibraryControlsTestSupport.h"

#include "ui/controls/CurveSequencerContainer.h"
#include "ui/controls/StepSequencerContainer.h"
#include "ui/graphics/Palette.h"

using namespace librarytest;
using namespace LibraryIndex;

namespace
{
// Fixture that drives the sequencer blocks by calling their mouse handlers directly with
// hand-built events, with no window or display needed.
class SequencerContainersTest : public LibraryControlsTest
{
protected:
    void SetUp() override
    {
        LibraryControlsTest::SetUp();
        controlstest::setRoundMetrics(); // title strip 12, paddings 2 at the sides and 4 above and below
    }

    // Sixteen steps over Step1..Step16; the steps 200 high.
    std::unique_ptr<StepSequencerContainer> makeSteps (int primary = Step1, std::vector<int> linked = indices (Step1 + 1, 15))
    {
        // 340 × 220 leaves 336 × 200 for the steps after the title strip and paddings: sixteen
        // columns of 21, each 200 high.
        return rig.make<StepSequencerContainer> (ContainerType::StepSequencer, primary, std::move (linked), { 0, 0, 340, 220 });
    }

    std::unique_ptr<CurveSequencerContainer> makeCurves (bool withShapes, juce::Rectangle<int> bounds = { 0, 0, 334, 216 })
    {
        // Without shapes only the 15 further steps are linked; with them, Shape1..Shape16 follow,
        // 31 linked parameters in all.
        auto linked = indices (Step1 + 1, 15);
        if (withShapes)
            for (int i : indices (Shape1, 16))
                linked.push_back (i);
        return rig.make<CurveSequencerContainer> (ContainerType::CurveSequencer, Step1, linked, bounds);
    }

    // A gesture on a step as JUCE hands it over: press at y0, drag through the others, release
    // at the last (or at y0 without drags).
    static void gesture (StepSequencerStep& step, float y0, std::vector<float> drags, juce::ModifierKeys button = juce::ModifierKeys::leftButtonModifier)
    {
        // x stays at 5 throughout; only the height matters to a step.
        const juce::Point<float> press (5.0f, y0);
        step.mouseDown (downEvent (step, press, press, button));
        juce::Point<float> at = press;
        for (float y : drags)
        {
            at = { 5.0f, y };
            // Every drag event carries the original press point, as JUCE's own events do, so the
            // step can measure how far the pointer has moved from the press.
            step.mouseDrag (downEvent (step, at, press, button));
        }
        // With no drags, `at` is still the press point, so the release falls where the press did.
        step.mouseUp (downEvent (step, at, press, button));
    }

    // An event at `at` of a gesture pressed at `press` (JUCE keeps the press point in each event).
    static juce::MouseEvent downEvent (juce::Component& c, juce::Point<float> at, juce::Point<float> press, juce::ModifierKeys mods)
    {
        const auto now = juce::Time::getCurrentTime();
        // mouseWasDragged is false in every event, so whether a move counts as a drag is decided
        // only from the distance between the position and the press point.
        return { juce::Desktop::getInstance().getMainMouseSource(), at, mods, juce::MouseInputSource::defaultPressure,
                 juce::MouseInputSource::defaultOrientation, juce::MouseInputSource::defaultRotation,
                 juce::MouseInputSource::defaultTiltX, juce::MouseInputSource::defaultTiltY, &c, &c, now, press, now, 1, false };
    }
};
} // namespace

TEST_F (SequencerContainersTest, StepsAreSixteenColumnsBelowTheTitleAndExtraStepsStayHidden)
{
    // 21 steps, Step1 and 20 linked, in a block only 112 high.
    auto block = rig.make<StepSequencerContainer> (ContainerType::StepSequencer, Step1, indices (Step1 + 1, 20), { 0, 0, 340, 112 });
    ASSERT_EQ (block->steps.size(), 21u);
    // left 2, top 4 + 12, width 336 in columns of 21, height 112 - 12 - 8.
    for (int i = 0; i < 21; ++i)
    {
        const auto& step = *block->steps[(std::size_t) i];
        if (i < 16)
        {
            // Column i starts at 2 + 21 × i; the sixteenth ends at 2 + 21 × 15 + 21 = 338, inside
            // the 340-wide block. The height is 112 − 12 − 8 = 92.
            EXPECT_EQ (step.getBounds(), juce::Rectangle<int> (2 + 21 * i, 16, 21, 92)) << i;
            EXPECT_TRUE (step.isVisible()) << i;
        }
        else
            EXPECT_FALSE (step.isVisible()) << i;
        // Steps 16 to 20 are hidden but still bound to their parameters.
        EXPECT_EQ (step.hostParameter, &rig.host (Step1 + i)) << "hidden steps are attached too";
        EXPECT_EQ (juce::String (step.title), juce::String (rig.entry (Step1 + i)->id).toUpperCase()) << "titled by its ID, upper-cased as every title";
        // The title is kept for naming control editor requests, as the right-click test checks,
        // but it is not drawn on the step.
        EXPECT_FALSE (step.showTitle);
    }
}

TEST_F (SequencerContainersTest, AClickFlipsAStepAndADragPastHalfAPercentSetsIt)
{
    struct Case
    {
        const char* what;
        float before, press;
        std::vector<float> drags;
        float after;
    };
    // Steps 200 high: half a percent is one pixel, and only a move beyond it is a drag.
    const Case cases[] = {
        { "a click on a step above its start sets the start", 0.6f, 100.0f, {}, 0.0f },
        { "a click on a step at its start sets the end", 0.0f, 100.0f, {}, 1.0f },
        { "one pixel is no drag: still a click", 0.6f, 100.0f, { 101.0f }, 0.0f },
        { "two pixels are a drag: the value follows the pointer", 0.6f, 100.0f, { 102.0f }, 0.49f },
        { "a drag sets 1 - y / height", 0.0f, 100.0f, { 150.0f }, 0.25f },
        { "above the top is the end of the range", 0.2f, 100.0f, { -40.0f }, 1.0f },
        { "below the bottom is its start", 0.8f, 100.0f, { 260.0f }, 0.0f },
        { "a drag that came back to the press point keeps its value and does not flip", 0.6f, 100.0f, { 120.0f, 100.0f }, 0.4f },
    };

    auto block = makeSteps();
    auto& step = *block->steps[3];
    // At a height of 200, one pixel is half a percent, which is the threshold the cases rely on.
    ASSERT_EQ (step.getHeight(), 200);
    for (const auto& c : cases)
    {
        // Each case sets its own starting value, so no case depends on the one before it.
        rig.setPlain (Step1 + 3, c.before);
        gesture (step, c.press, c.drags);
        // Worked values: a drag to 102 gives 1 − 102/200 = 0.49, and to 150 gives 0.25. In the
        // last case, 120 gives 0.4, and the return to the press point leaves it there rather than
        // setting 0.5 or flipping.
        EXPECT_NEAR (rig.plain (Step1 + 3), c.after, 1.0e-5f) << c.what;
    }
}

TEST_F (SequencerContainersTest, IntegerAndOnOffStepsFlipAndSnapThroughTheirOwnRanges)
{
    auto linked = indices (Step1 + 2, 14);
    // Gate goes first among the linked parameters, so steps[0] is Transpose, the primary, and
    // steps[1] is Gate.
    linked.insert (linked.begin(), Gate);
    auto block = makeSteps (Transpose, linked);
    auto& transpose = *block->steps[0];
    auto& gate = *block->steps[1];
    ASSERT_EQ (dynamic_cast<juce::AudioParameterInt*> (transpose.hostParameter), &rig.host (Transpose));
    ASSERT_NE (dynamic_cast<juce::AudioParameterBool*> (gate.hostParameter), nullptr);

    gesture (transpose, 50.0f, {});
    // In −12..12, the first click goes to the start and the next one, from the start, to the end.
    EXPECT_EQ (rig.plain (Transpose), -12.0f) << "0 lies above the start: a click sets the start";
    gesture (transpose, 50.0f, {});
    EXPECT_EQ (rig.plain (Transpose), 12.0f);
    gesture (transpose, 50.0f, { 110.0f });
    // A drag to 110 is 1 − 110/200 = 0.45, that is −12 + 0.45 × 24 = −1.2, which snaps to −1.
    EXPECT_EQ (rig.plain (Transpose), -1.0f) << "0.45 of -12..12, snapped to a whole number";

    gesture (gate, 50.0f, {});
    EXPECT_EQ (rig.plain (Gate), 0.0f);
    gesture (gate, 50.0f, {});
    EXPECT_EQ (rig.plain (Gate), 1.0f);
    gesture (gate, 50.0f, { 190.0f });
    // A drag to 190 is 1 − 190/200 = 0.05, which lands on off.
    EXPECT_EQ (rig.plain (Gate), 0.0f) << "0.05 of an on/off range is off";
}

TEST_F (SequencerContainersTest, TheRightButtonNeverEditsAndOpensTheStepsOwnControlEditor)
{
    auto block = makeSteps();
    auto& step = *block->steps[5];
    rig.setPlain (Step1 + 5, 0.4f);

    // The drags run up to 20 and down to 180; with the left button they would set about 0.9 and
    // then 0.1, but with the right button the value stays 0.4.
    gesture (step, 100.0f, { 20.0f, 180.0f }, juce::ModifierKeys::rightButtonModifier);
    EXPECT_FLOAT_EQ (rig.plain (Step1 + 5), 0.4f);
    ASSERT_EQ (rig.delegate.requests.size(), 1u);
    EXPECT_EQ (rig.delegate.names (0), (std::vector<juce::String> { "STEP6" })) << "named by the step's title";
    // The request carries the step's own parameter, not the block's primary one.
    EXPECT_EQ (rig.delegate.requests[0][0].parameter, rig.parameter (Step1 + 5));

    // A right press at 1, 1 lies in the block's top-left padding, outside every step.
    block->mouseDown (downEvent (*block, { 1.0f, 1.0f }, { 1.0f, 1.0f }, juce::ModifierKeys::rightButtonModifier));
    EXPECT_EQ (rig.delegate.requests.size(), 1u) << "the block itself asks for nothing";
}

TEST_F (SequencerContainersTest, BarsKeepTheirColourAndRepaintOnlyWhenTheirValueChanged)
{
    auto block = makeSteps();
    // The accent colour is set to a different colour, and every bar keeps its own colour
    // regardless.
    block->setAccentColour (juce::Colour (0xffff6759));
    for (auto& step : block->steps)
        EXPECT_EQ (step->barColour, juce::Colour (0xff00b8f8));

    const auto image = editortest::render (*block);
    const auto& step = *block->steps[3]; // Step4 holds 1.0: filled to the top
    // Step4 is filled to the top, so its middle shows the translucent bar colour composited over
    // the background.
    EXPECT_TRUE (editortest::pixelNear (image, step.getX() + 10, step.getY() + 100, editortest::over (juce::Colour (0x6600b8f8), juce::Colour (0xff1d1d1d))));

    // This first tick settles whatever the attach left pending, so the counters below start from
    // zero.
    tick (*block);
    RepaintCounter second (*block->steps[1]), third (*block->steps[2]);
    rig.setPlain (Step1 + 1, 0.1f);
    // Setting a parameter only raises a flag, so the repaint comes on the next tick, and only for
    // the step whose value changed.
    EXPECT_EQ (second.count(), 0) << "the listener only raises a flag";
    tick (*block);
    EXPECT_EQ (second.count(), 1);
    EXPECT_EQ (third.count(), 0);
    tick (*block);
    EXPECT_EQ (second.count(), 1) << "nothing changed since";
}

TEST_F (SequencerContainersTest, CurveStepsUseTheValueAreaOnlyWithSixteenShapes)
{
    auto shaped = makeCurves (true);
    // With sixteen shapes, 0.88 of the height is the value area, and the same fraction reaches the
    // grid and every step.
    EXPECT_FLOAT_EQ (shaped->valueArea, 0.88f);
    EXPECT_FLOAT_EQ (shaped->grid->valueAreaFraction, 0.88f);
    ASSERT_EQ (shaped->grid->steps.size(), 16u);
    for (int i = 0; i < 16; ++i)
    {
        auto* step = shaped->grid->steps[(std::size_t) i];
        EXPECT_EQ (step->valueParameter, rig.parameter (Step1 + i));
        EXPECT_EQ (step->shapeParameter, rig.parameter (Shape1 + i));
        EXPECT_FLOAT_EQ (step->valueAreaFraction, 0.88f);
        EXPECT_EQ (step->shape.load(), i % 5) << "the integer shape parameter's value";
    }

    // Neither 15 nor 16 linked parameters without the shapes list enables the footers: the value
    // area stays the whole height and the steps have no shape parameter.
    for (int extra : { 0, 1 })
    {
        auto linked = indices (Step1 + 1, 15 + extra);
        auto plain = rig.make<CurveSequencerContainer> (ContainerType::CurveSequencer, Step1, linked);
        EXPECT_FLOAT_EQ (plain->valueArea, 1.0f);
        EXPECT_EQ (plain->grid->steps[0]->shapeParameter, nullptr);
    }
}

TEST_F (SequencerContainersTest, CurveColumnsAreLaidOutOverTheGrid)
{
    // 334 wide: the grid 330 from x 2, columns of 20.625; the content 216 - 12 - 8 high from y 16.
    auto block = makeCurves (true);
    // The grid is 330 × 196: the block's width minus 2 on each side, and 216 − 12 − 8 in height,
    // starting from y 16.
    EXPECT_EQ (block->grid->getBounds(), juce::Rectangle<int> (2, 16, 330, 196));
    // Each x is 2 + 20.625 × i with the fraction dropped, for example column 3: 63.875 becomes 63.
    // Every column is 21 wide, so no gaps open between them.
    const int expectedX[] = { 2, 22, 43, 63, 84, 105, 125, 146, 167, 187, 208, 228, 249, 270, 290, 311 };
    for (int i = 0; i < 16; ++i)
        EXPECT_EQ (block->grid->steps[(std::size_t) i]->getBounds(), juce::Rectangle<int> (expectedX[i], 16, 21, 196)) << i;
    // As the last child, the grid is painted above the column components.
    EXPECT_EQ (block->getIndexOfChildComponent (block->grid.get()), block->getNumChildComponents() - 1) << "the grid lies in front";
}

TEST_F (SequencerContainersTest, ARightClickNamesTheColumnsValueOrItsShapeByHeight)
{
    struct Case
    {
        const char* what;
        bool shapes;
        // 196 × 0.88 = 172.48, so y 172 is still a value and y 180 is in the footer.
        juce::Point<float> at; // in the grid, 330 x 196: the value area is 172.48 high with shapes
        const char* expected;
    };
    // x 70 / 20.625 = 3.39 gives column 3, and the names count from 1, so Step4 and Shape4. Points
    // left or right of the grid fall into the first or last column, while a point below the grid
    // with no shapes reaches nothing.
    const Case cases[] = {
        { "the value area of column 3", true, { 70.0f, 100.0f }, "Step4" },
        { "the footer strip of column 3", true, { 70.0f, 180.0f }, "Shape4" },
        { "just above the footer", true, { 70.0f, 172.0f }, "Step4" },
        { "left of the grid: the first column", true, { -1.0f, 50.0f }, "Step1" },
        { "right of the grid: the last column", true, { 400.0f, 190.0f }, "Shape16" },
        { "no shapes: the whole height is values", false, { 329.0f, 195.0f }, "Step16" },
        { "no shapes: below the grid there is nothing", false, { 100.0f, 200.0f }, nullptr },
    };

    for (const auto& c : cases)
    {
        rig.delegate.requests.clear();
        auto block = makeCurves (c.shapes);
        // The block receives the event in its own coordinates, so the grid's offset of 2, 16 is
        // added.
        const auto at = c.at + block->grid->getPosition().toFloat();
        block->mouseDown (downEvent (*block, at, at, juce::ModifierKeys::rightButtonModifier));
        if (c.expected == nullptr)
        {
            EXPECT_TRUE (rig.delegate.requests.empty()) << c.what;
            continue;
        }
        ASSERT_EQ (rig.delegate.requests.size(), 1u) << c.what;
        EXPECT_EQ (rig.delegate.names (0), (std::vector<juce::String> { c.expected })) << c.what;
    }

    // A left press edits through the grid and asks for nothing.
    auto block = makeCurves (true);
    rig.delegate.requests.clear();
    // A left press anywhere asks the delegate for nothing.
    block->mouseDown (downEvent (*block, { 50.0f, 50.0f }, { 50.0f, 50.0f }, juce::ModifierKeys::leftButtonModifier));
    EXPECT_TRUE (rig.delegate.requests.empty());
}

TEST_F (SequencerContainersTest, EachStepEndsWhereTheNextBegins)
{
    auto block = makeCurves (true);
    tick (*block); // attach marked every step dirty: the first refresh chains them all
    auto& steps = block->grid->steps;
    for (int i = 0; i < 16; ++i)
    {
        const int next = (i + 1) % 16;
        // A step ends at its successor's value, except when the successor's shape is 3, where it
        // ends at 1; step 15 wraps round to step 0.
        const float expected = steps[(std::size_t) next]->shape.load() == 3 ? 1.0f : steps[(std::size_t) next]->value.load();
        EXPECT_FLOAT_EQ (steps[(std::size_t) i]->nextValue, expected) << i;
    }

    // Shape 5 is set to 0 first, so step 4's end follows step 5's value, 0.7, rather than 1.
    rig.setPlain (Shape1 + 5, 0.0f);
    rig.setPlain (Step1, 0.3f);
    rig.setPlain (Step1 + 5, 0.7f);
    // Each setPlain only updates stored values; the chain is recomputed on the tick.
    EXPECT_NE (steps[15]->nextValue, 0.3f) << "not before the next tick";
    tick (*block);
    EXPECT_FLOAT_EQ (steps[15]->nextValue, 0.3f) << "a change of step 0 ends step 15";
    EXPECT_FLOAT_EQ (steps[4]->nextValue, 0.7f);

    rig.setPlain (Shape1 + 5, 3.0f);
    tick (*block);
    EXPECT_FLOAT_EQ (steps[4]->nextValue, 1.0f) << "a step whose shape starts at the top ends the previous one at 1";
}

TEST_F (SequencerContainersTest, StepsAlternateBetweenTheColourAndADarkerShade)
{
    auto block = makeCurves (true);
    block->setAccentColour (juce::Colour (0xff00b8f8));
    for (int i = 0; i < 16; ++i)
    {
        // Even steps take the accent colour and odd steps a darker shade of it; each footer uses
        // the same colour as its step.
        const auto expected = juce::Colour (i % 2 == 0 ? 0xff00b8f8 : 0xff008dbe);
        EXPECT_EQ (block->grid->steps[(std::size_t) i]->colour, expected) << i;
        EXPECT_EQ (block->grid->steps[(std::size_t) i]->footer->colour, expected) << i;
    }

    // Dimming reaches the grid, every step and every footer, and marks the label colour for
    // refresh.
    block->setDimmed (true);
    EXPECT_TRUE (block->grid->disabled);
    for (auto* step : block->grid->steps)
    {
        EXPECT_TRUE (step->disabled);
        EXPECT_TRUE (step->footer->disabled);
    }
    EXPECT_TRUE (block->labelColourDirty);
}

// The engine publishes the sequence's position in steps and its output as the first step's two
// live values; each tick shows them as the playhead of the step under it.
TEST_F (SequencerContainersTest, ThePlayheadFollowsThePositionAndOutputTheEnginePublishes)
{
    struct Case
    {
        const char* what;
        float position, output;
        // The whole part of the position picks the step and its fraction gives playPosition, so
        // 2.25 means step 2 at 0.25; every other step shows −1.
        int step; // -1: no step shows a playhead
        float fraction, value;
    };
    const Case cases[] = {
        { "a quarter into step 2", 2.25f, 0.6f, 2, 0.25f, 0.6f },
        { "on to step 3: step 2 lets go", 3.5f, 0.3f, 3, 0.5f, 0.3f },
        { "moving inside a step", 3.75f, 0.35f, 3, 0.75f, 0.35f },
        { "the last step", 15.5f, 1.0f, 15, 0.5f, 1.0f },
        { "round to the start", 0.0f, 0.0f, 0, 0.0f, 0.0f },
        { "an output beyond the range is shown at its end", 4.5f, 1.7f, 4, 0.5f, 1.0f },
        { "past the last step: none", 16.0f, 0.5f, -1, 0.0f, 0.0f },
        { "before the first: none", -0.5f, 0.5f, -1, 0.0f, 0.0f },
        { "not a number: none", std::nanf (""), 0.5f, -1, 0.0f, 0.0f },
    };

    auto block = makeCurves (true);
    auto& steps = block->grid->steps;
    auto* live = rig.live (Step1);
    ASSERT_NE (live, nullptr);
    for (const auto& c : cases)
    {
        // live[0] holds the position in steps and live[1] the output, both read on the tick.
        live[0].store (c.position);
        live[1].store (c.output);
        tick (*block);
        for (int i = 0; i < 16; ++i)
            EXPECT_FLOAT_EQ (steps[(std::size_t) i]->playPosition, i == c.step ? c.fraction : -1.0f) << c.what << ", step " << i;
        if (c.step >= 0)
        {
            EXPECT_FLOAT_EQ (steps[(std::size_t) c.step]->playValue, c.value) << c.what;
        }
    }

    // Drawn where it is: a dot in the text colour at the output's height.
    live[0].store (5.5f);
    live[1].store (0.25f);
    tick (*block);
    const auto& step = *steps[5];
    const auto image = editortest::render (*block);
    const int x = step.getX() + step.getWidth() / 2;
    // An output of 0.25 is drawn 0.75 of the value area down from the top: 0.75 × 0.88 × 196 =
    // 129.36, which rounds to 129 below the step's top.
    const int y = step.getY() + juce::roundToInt (0.75f * step.valueAreaFraction * (float) step.getHeight());
    EXPECT_TRUE (editortest::pixelNearAround (image, x, y, Palette::text, 8));

    // A dimmed block shows no playhead and leaves it where it was.
    block->setDimmed (true);
    live[0].store (7.5f);
    tick (*block);
    EXPECT_FLOAT_EQ (steps[5]->playPosition, 0.5f);
    EXPECT_FLOAT_EQ (steps[7]->playPosition, -1.0f);
}

TEST_F (SequencerContainersTest, AFlashFadesFromFourFifthsOverItsLengthAndEnds)
{
    struct Case
    {
        const char* what;
        float length;
        std::vector<float> alphas; // tick by tick while it lasts; the tick after ends it
    };
    const Case cases[] = {
        { "four frames, then the fifth ends it", 4.0f, { 0.8f, 0.6f, 0.4f, 0.2f } },
        { "a length between frames leaves no shade behind", 2.5f, { 0.8f, 0.48f } },
        { "no length: over at once", 0.0f, {} },
    };

    auto block = makeCurves (false);
    auto& step = *block->grid->steps[5];
    for (const auto& c : cases)
    {
        // The flash is restarted by hand for each case, with its counter back at 0.
        step.flashing = true;
        step.flashCounter = 0;
        step.flashLength = c.length;
        for (float alpha : c.alphas)
        {
            tick (*block);
            EXPECT_TRUE (step.flashing) << c.what;
            // Both lengths follow 0.8 × (1 − k / length) for tick k counted from 0: 0.8, 0.6, 0.4,
            // 0.2 for 4, and 0.8, then 0.8 × 0.6 = 0.48 for 2.5, after which the third tick ends
            // the flash.
            EXPECT_NEAR (step.flashAlpha, alpha, 1.0e-6f) << c.what;
        }
        // The tick after the last shade ends the flash and leaves an alpha of exactly 0.
        tick (*block);
        EXPECT_FALSE (step.flashing) << c.what;
        EXPECT_EQ (step.flashAlpha, 0.0f) << c.what;
    }

    // A dimmed step's flash waits.
    block->setDimmed (true);
    step.flashing = true;
    step.flashCounter = 0;
    step.flashLength = 4.0f;
    tick (*block);
    // A dimmed step does not advance its counter, so the flash stays pending rather than being
    // dropped.
    EXPECT_EQ (step.flashCounter, 0);
    EXPECT_TRUE (step.flashing);
}
