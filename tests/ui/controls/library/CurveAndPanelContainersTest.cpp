// The bend curve (live value and markers, the unipolar/bipolar switch), the waveshaper, wavetable
// and table-waveshaper panels (layout, live values and table changes, the 3D toggle, dimming)
// and the phaser panel (its drag along the note scale and its fixed grid).

#include "LibraryControlsTestSupport.h"

#include "engine/parameters/NoteFrequency.h"
#include "ui/controls/PhaserViewContainer.h"
#include "ui/controls/SimpleCurveContainer.h"
#include "ui/controls/TableWaveshaperViewContainer.h"
#include "ui/controls/WaveshaperViewContainer.h"
#include "ui/controls/WavetableViewContainer.h"

#include <cmath>

using namespace librarytest;
using namespace LibraryIndex;

namespace
{
// Every layout number in these tests uses the round metrics set in SetUp.
class CurveAndPanelContainersTest : public LibraryControlsTest
{
protected:
    void SetUp() override
    {
        // The base set-up runs first and the metrics are set after it, so these are the values in
        // effect for each test.
        LibraryControlsTest::SetUp();
        controlstest::setRoundMetrics(); // title strip 12, paddings 2 at the sides and 4 above and below
    }

    // Builds the bend curve, 200 x 200, with its markers and mode parameters linked unless a test
    // passes another list.
    std::unique_ptr<SimpleCurveContainer> makeBend (std::vector<int> linked = { BendMarkers, BendMode })
    {
        return rig.make<SimpleCurveContainer> (ContainerType::SimpleCurve, Bend, std::move (linked), { 0, 0, 200, 200 });
    }

    static juce::MouseEvent right (juce::Component& c, juce::Point<float> at)
    {
        // Makes a right-button event at a point in c's own coordinates.
        return editortest::mouseEvent (c, at, juce::ModifierKeys::rightButtonModifier);
    }
};
} // namespace

TEST_F (CurveAndPanelContainersTest, TheBendCurveRepaintsOnTheTickAfterAChangeAndOnlyThen)
{
    auto block = makeBend();
    auto& view = *block->view;
    EXPECT_FLOAT_EQ (view.defaultValue, 0.4f) << "the parameter's default, for the double click";
    // A tick comes first so the counter starts from a clean view.
    tick (*block);

    RepaintCounter repaints (view);
    // Setting the plain value only raises the dirty flag; the repaint comes with the next tick.
    rig.setPlain (Bend, -0.3f);
    EXPECT_EQ (repaints.count(), 0) << "automation only raises the flag";
    tick (*block);
    EXPECT_EQ (repaints.count(), 1);

    // A live value of 0.75 on the range -1..1 gives -1 + 0.75 x 2 = 0.5. The tick sees the change
    // and repaints.
    rig.live (Bend)->store (0.75f);
    tick (*block);
    EXPECT_EQ (repaints.count(), 2);
    EXPECT_FLOAT_EQ (view.livePlainValue, 0.5f) << "0.75 of -1..1";
    // The second tick reads the same 0.75 and does not repaint.
    tick (*block);
    EXPECT_EQ (repaints.count(), 2) << "an unchanged live value repaints nothing";

    // A new marker value repaints once more, and only the first marker slot takes it.
    rig.live (BendMarkers)->store (0.25f);
    tick (*block);
    EXPECT_EQ (repaints.count(), 3);
    EXPECT_FLOAT_EQ (view.markers[0], 0.25f);
    EXPECT_EQ (view.markers[1], 0.0f) << "one marker is read";
}

TEST_F (CurveAndPanelContainersTest, TheSwitchMakesTheCurveBipolarAndSitsInTheLowerRightCorner)
{
    // The mode is set before the block is built, so the bipolar flag comes from the value read at
    // attach.
    rig.setPlain (BendMode, 1.0f);
    auto block = makeBend();
    EXPECT_TRUE (block->view->bipolar.load()) << "read at attach";
    // After attach, the listener updates the flag and marks the view dirty at once, with no tick.
    rig.setPlain (BendMode, 0.0f);
    EXPECT_FALSE (block->view->bipolar.load());
    EXPECT_TRUE (block->view->dirty.load());

    // The view: 196 x 180 from (2, 16); two options make the switch half its height.
    ASSERT_EQ (block->radio->optionCount(), 2);
    // The view is 200 - 4 = 196 wide and 200 - 8 - 12 = 180 high, starting at x 2 and y 4 + 12 =
    // 16.
    EXPECT_EQ (block->view->getBounds(), juce::Rectangle<int> (2, 16, 196, 180));
    // The switch is 180 / 2 = 90 high and 39 wide. Its top is 16 + 180 - 90 = 106, level with the
    // view's bottom, and its right edge at 197 is one pixel inside the view's right edge at 198.
    EXPECT_EQ (block->radio->getBounds(), juce::Rectangle<int> (158, 106, 39, 90));
    EXPECT_EQ (block->radio->buttons[0]->getButtonText(), "Unipolar");
    EXPECT_EQ (block->radio->lookAndFeel.maxTextLength, 3) << "shown as Uni and Bip";
    EXPECT_FALSE (block->radio->showTitle);

    // Colour and dimming go to both the curve view and the switch.
    block->setAccentColour (juce::Colour (0xffff6759));
    block->setDimmed (true);
    EXPECT_EQ (block->view->accentColour, juce::Colour (0xffff6759));
    EXPECT_EQ (block->radio->accentColour, juce::Colour (0xffff6759));
    EXPECT_TRUE (block->view->dimmed);
    EXPECT_TRUE (block->radio->dimmed);
}

TEST_F (CurveAndPanelContainersTest, TheWaveshaperCoversItsTitleAndTakesColourAndDimmingForTheCurve)
{
    auto block = rig.make<WaveshaperViewContainer> (ContainerType::WaveshaperView, ShaperType, { ShaperDrive, ShaperBias }, { 0, 0, 220, 180 });
    // The window fills the whole area inside the paddings, 220 - 4 by 180 - 8 from (2, 4), because
    // there is no title strip.
    EXPECT_EQ (block->window->getBounds(), juce::Rectangle<int> (2, 4, 216, 172));
    EXPECT_FALSE (block->refreshOnTimer);

    // Setting colour and dimming only stores them for the curve; nothing repaints here.
    RepaintCounter repaints (*block->window);
    block->setAccentColour (juce::Colour (0xff54bd61));
    block->setDimmed (true);
    EXPECT_EQ (block->window->curveColour, juce::Colour (0xff54bd61));
    EXPECT_TRUE (block->window->curveDimmed);
    EXPECT_EQ (repaints.count(), 0) << "shown at the window's next repaint";

    // The request holds only the block's own parameter, not the linked drive and bias.
    block->mouseDown (right (*block, { 100.0f, 100.0f }));
    ASSERT_EQ (rig.delegate.requests.size(), 1u);
    EXPECT_EQ (rig.delegate.requests[0].size(), 1u);
    EXPECT_EQ (rig.delegate.requests[0][0].parameter, rig.parameter (ShaperType)) << "the parameter the curve does not edit";
}

TEST_F (CurveAndPanelContainersTest, TablePanelsLayTheirFadersAndToggleAroundTheDisplay)
{
    // 304 x 220: inside the paddings 300 x 212 from (2, 4); no title strip.
    auto wavetable = rig.make<WavetableViewContainer> (ContainerType::WavetableView, TablePosition, { TableWarp }, { 0, 0, 304, 220 });
    EXPECT_FALSE (wavetable->showTitle);
    EXPECT_EQ (wavetable->window->getBounds(), juce::Rectangle<int> (2, 4, 267, 185)); // side 33, bottom 27
    // The primary fader takes the 33 pixel column to the right of the window, from x 2 + 267 =
    // 269, for the window's full height.
    EXPECT_EQ (wavetable->primarySlider->getBounds(), juce::Rectangle<int> (269, 4, 33, 185));
    // The secondary fader lies under the window at y 4 + 185 + 2 = 191, after a 2 pixel gap, and
    // fills the 27 pixel strip across the window's width.
    EXPECT_EQ (wavetable->secondarySlider->getBounds(), juce::Rectangle<int> (2, 191, 267, 27));
    // The toggle sits in the corner, one pixel in from each side of the 33 pixel column: x 270,
    // width 31.
    EXPECT_EQ (wavetable->toggle->getBounds(), juce::Rectangle<int> (270, 191, 31, 27));
    EXPECT_EQ (wavetable->secondarySlider->slider->getSliderStyle(), juce::Slider::LinearHorizontal);
    EXPECT_EQ (wavetable->primarySlider->slider->getSliderStyle(), juce::Slider::LinearVertical);
    // The wavetable starts in 3D with up to six curves; the table waveshaper below starts flat
    // with up to five.
    EXPECT_TRUE (wavetable->toggle->getToggleState());
    EXPECT_TRUE (wavetable->window->threeD);
    EXPECT_EQ (wavetable->window->maxCurves, 6u);

    auto shaper = rig.make<TableWaveshaperViewContainer> (ContainerType::TableWaveshaperView, TablePosition, { TableWarp, TableSymmetry },
                                                          { 0, 0, 304, 220 });
    EXPECT_EQ (shaper->window->getBounds(), juce::Rectangle<int> (2, 4, 282, 197)); // side 18, bottom 15
    // The symmetry switch sits 6 pixels inside the window's top left corner, at (8, 10).
    EXPECT_EQ (shaper->symmetrySwitch->getBounds(), juce::Rectangle<int> (8, 10, 24, 25));
    EXPECT_EQ (shaper->symmetrySwitch->lookAndFeel.onText, "Asym");
    EXPECT_EQ (shaper->symmetrySwitch->lookAndFeel.offText, "Sym");
    EXPECT_FALSE (shaper->toggle->getToggleState());
    EXPECT_FALSE (shaper->window->threeD);
    EXPECT_EQ (shaper->window->maxCurves, 5u);

    // A right click anywhere, a fader's included, asks for the two table parameters.
    for (juce::Component* target : { (juce::Component*) wavetable.get(), (juce::Component*) wavetable->primarySlider.get() })
    {
        rig.delegate.requests.clear();
        // An event on a fader is converted to the block's coordinates before the block gets it, so
        // both targets reach the same mouseDown.
        wavetable->mouseDown (right (*target, { 5.0f, 5.0f }).getEventRelativeTo (wavetable.get()));
        ASSERT_EQ (rig.delegate.requests.size(), 1u);
        // Both table parameters are asked for in one request, position first.
        EXPECT_EQ (rig.delegate.names (0), (std::vector<juce::String> { "TABLE POSITION", "TABLE WARP" }));
    }
}

TEST_F (CurveAndPanelContainersTest, TablePanelsRebuildWhatALiveValueOrTheTableTouches)
{
    auto block = rig.make<WavetableViewContainer> (ContainerType::WavetableView, TablePosition, { TableWarp }, { 0, 0, 304, 220 });
    auto& window = *block->window;

    // Without a wave source the live values are followed all the same.
    rig.live (TablePosition)->store (0.5f);
    tick (*block);
    // With no wave source attached, the tick still copies the live position into the window.
    EXPECT_FLOAT_EQ (window.position, 0.5f);

    WaveSource waves;
    // Once a source is attached, the tick reads its rows: there are 8, but the window draws at
    // most maxCurves, which is six.
    waves.attachTo (window);
    tick (*block);
    EXPECT_EQ (window.rows, 8u);
    EXPECT_EQ (window.curveCount, 6u) << "more rows than it draws: it draws six";
    // Rendering builds both the stack of curves and the current row's path.
    editortest::render (*block);
    ASSERT_FALSE (window.stackPath.isEmpty());
    ASSERT_FALSE (window.curvePath.isEmpty());

    // Moving the position drops only the current row's path; the stack stays until the next
    // render.
    rig.live (TablePosition)->store (0.6f);
    tick (*block);
    EXPECT_TRUE (window.curvePath.isEmpty()) << "a new position rebuilds the current row";
    EXPECT_FALSE (window.stackPath.isEmpty()) << "but not the stack";

    editortest::render (*block);
    // A change to the warp value drops both paths.
    rig.live (TableWarp)->store (0.3f);
    tick (*block);
    EXPECT_TRUE (window.curvePath.isEmpty());
    EXPECT_TRUE (window.stackPath.isEmpty()) << "the second value rebuilds both";

    // Raising the source's changed flag makes the tick read it again, this time with zero rows.
    waves.rowCount = 0;
    waves.changed = true;
    tick (*block);
    EXPECT_EQ (window.rows, 1u) << "no rows count as one";

    // The toggle switches the display between the stack and the current row alone.
    block->toggle->setToggleState (false, juce::sendNotificationSync);
    EXPECT_FALSE (window.threeD);
    EXPECT_TRUE (waves.changed.load()) << "the table is drawn again";
    block->toggle->setToggleState (true, juce::sendNotificationSync);
    EXPECT_TRUE (window.threeD);
}

TEST_F (CurveAndPanelContainersTest, DimmingReachesTheWavetablesPartsButNotTheTableWaveshapers)
{
    auto wavetable = rig.make<WavetableViewContainer> (ContainerType::WavetableView, TablePosition, { TableWarp });
    auto shaper = rig.make<TableWaveshaperViewContainer> (ContainerType::TableWaveshaperView, TablePosition, { TableWarp, TableSymmetry });
    // Both blocks are dimmed the same way; the checks below show how far each passes the dimming
    // on.
    wavetable->setDimmed (true);
    shaper->setDimmed (true);

    // The wavetable marks its label colour for an update and dims its display, its toggle look and
    // both faders.
    EXPECT_TRUE (wavetable->labelColourDirty);
    EXPECT_TRUE (wavetable->wavetable().dimmed);
    EXPECT_TRUE (wavetable->toggleLookAndFeel.dimmed);
    EXPECT_TRUE (wavetable->primarySlider->dimmed);
    EXPECT_TRUE (wavetable->secondarySlider->dimmed);

    // The table waveshaper dims only itself; its toggle, primary fader and symmetry switch stay
    // undimmed.
    EXPECT_TRUE (shaper->dimmed);
    EXPECT_FALSE (shaper->toggleLookAndFeel.dimmed);
    EXPECT_FALSE (shaper->primarySlider->dimmed);
    EXPECT_FALSE (shaper->symmetrySwitch->dimmed);

    // Unlike dimming, the accent colour does reach the waveshaper's window, switch and toggle
    // look.
    shaper->setAccentColour (juce::Colour (0xffffcc00));
    EXPECT_EQ (shaper->window->colour, juce::Colour (0xffffcc00));
    EXPECT_EQ (shaper->symmetrySwitch->accentColour, juce::Colour (0xffffcc00));
    EXPECT_EQ (shaper->toggleLookAndFeel.accentColour, juce::Colour (0xffffcc00));
}

TEST_F (CurveAndPanelContainersTest, APhaserDragMovesTheFrequency127SemitonesOverTheWidth)
{
    // The block is 254 wide and a drag across the full width spans 127 semitones, so one semitone
    // is two pixels.
    auto block = rig.make<PhaserViewContainer> (ContainerType::PhaserView, PhaserMix, { PhaserFrequency }, { 0, 0, 254, 120 });
    // A case holds the name shown on failure, the frequency before the press, the drag points in
    // order and the frequency expected after the last drag.
    struct Case
    {
        const char* what;
        float start;
        std::vector<juce::Point<float>> drags;
        float expected;
    };
    // 254 pixels: two per semitone.
    const Case cases[] = {
        { "24 pixels to the right: an octave up", 440.0f, { { 124.0f, 60.0f } }, 880.0f },
        { "half the width: 63.5 semitones", 20.0f, { { 227.0f, 60.0f } }, 20.0f * std::pow (2.0f, 63.5f / 12.0f) },
        { "vertical movement is ignored", 440.0f, { { 100.0f, 0.0f }, { 100.0f, 119.0f } }, 440.0f },
        { "back to the press point: the value at the press", 1234.0f, { { 200.0f, 10.0f }, { 100.0f, 60.0f } }, 1234.0f },
        { "far to the left: the start of the range", 440.0f, { { -254.0f, 60.0f } }, 20.0f },
    };

    for (const auto& c : cases)
    {
        // Each drag starts from a known frequency and presses at (100, 60).
        rig.setPlain (PhaserFrequency, c.start);
        const juce::Point<float> press (100.0f, 60.0f);
        block->mouseDown (editortest::mouseEvent (*block, press, juce::ModifierKeys::leftButtonModifier));
        for (auto at : c.drags)
            block->mouseDrag (editortest::mouseEvent (*block, at, juce::ModifierKeys::leftButtonModifier));
        // The release happens at the last drag point, and the value checked is the one left after
        // it.
        block->mouseUp (editortest::mouseEvent (*block, c.drags.back(), {}));
        // Expectations are capped at 20000 and checked to a relative 1e-4. A drag of 124 - 100 =
        // 24 pixels is 12 semitones, doubling 440 to 880. A drag of 227 - 100 = 127 pixels is 63.5
        // semitones. The fourth case ends at the press point, so the result is the press value,
        // not a sum of moves. A drag of -254 - 100 = -354 pixels is -177 semitones, which stops at
        // 20.
        EXPECT_NEAR (rig.plain (PhaserFrequency), std::min (c.expected, 20000.0f), c.expected * 1.0e-4f) << c.what;
    }

    rig.setPlain (PhaserFrequency, 440.0f);
    // The right-button drag starts from 440, so any change it made would show.
    block->mouseDown (right (*block, { 100.0f, 60.0f }));
    block->mouseDrag (editortest::mouseEvent (*block, { 200.0f, 60.0f }, juce::ModifierKeys::rightButtonModifier));
    EXPECT_FLOAT_EQ (rig.plain (PhaserFrequency), 440.0f) << "the right button drags nothing";
    EXPECT_TRUE (rig.delegate.requests.empty()) << "and opens no control editor";
}

TEST_F (CurveAndPanelContainersTest, ThePhaserGridHasItsLinesAndKeepsThemInside)
{
    auto block = rig.make<PhaserViewContainer> (ContainerType::PhaserView, PhaserMix, { PhaserFrequency }, { 0, 0, 500, 120 });
    // Twenty-two minor lines are kept, and none of them falls on 70, 700 or 7000.
    for (int missing : { 70, 700, 7000 })
        EXPECT_EQ (std::count (block->minorFrequencies.begin(), block->minorFrequencies.end(), missing), 0) << missing;
    EXPECT_EQ (block->minorFrequencies.size(), 22u);

    // gridX turns a frequency into its note number and spreads notes 13..138 over the width. 440
    // Hz is note 69, which gives 500 x 56 / 125 = 224.
    EXPECT_FLOAT_EQ (block->gridX (440.0f, 500.0f), 500.0f * (69.0f - 13.0f) / 125.0f);
    EXPECT_EQ (block->gridX (10.0f, 500.0f), 0.0f) << "below note 13: the left edge";
    EXPECT_EQ (block->gridX (30000.0f, 500.0f), 500.0f) << "above note 138: the right edge";

    // The 1000 Hz line is drawn brighter than the 2000 Hz one; away from the lines, the background.
    const auto image = editortest::render (*block);
    // The brightest of three neighbouring pixel columns at y 40 is taken, so a line that
    // antialiasing spreads across two columns is still found.
    const auto brightness = [&image] (float x) {
        float best = 0.0f;
        for (int dx = -1; dx <= 1; ++dx)
            best = std::max (best, image.getPixelAt ((int) x + dx, 40).getBrightness());
        return best;
    };
    // 1000 Hz is about note 83.21, at x about 280.9. 2000 Hz is an octave up, note 95.21, at x
    // about 328.9. The point halfway between, about 304.9, serves as the background sample.
    const float major = brightness (block->gridX (1000.0f, 500.0f));
    const float minor = brightness (block->gridX (2000.0f, 500.0f));
    const float none = brightness (0.5f * (block->gridX (1000.0f, 500.0f) + block->gridX (2000.0f, 500.0f)));
    // The major line must be clearly brighter than the minor one, and the minor line still
    // brighter than the background.
    EXPECT_GT (major, minor + 0.1f);
    EXPECT_GT (minor, none + 0.02f);
}
