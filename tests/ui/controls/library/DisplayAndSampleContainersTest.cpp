// The wing, grains and curves displays (note labels, wing placement, repaints only on change,
// layout), the composite panel (rows by weight, right clicks by row, value texts and dimming from
// queued changes) and the sample view (conversions, the loop display, cursor drags).

#include "LibraryControlsTestSupport.h"
#include "juce/MessageLoop.h"

#include "ui/controls/MultiOscilloscopeContainer.h"
#include "ui/controls/OstrelContainer.h"
#include "ui/controls/PlovexaViewContainer.h"
#include "ui/controls/QuintelViewContainer.h"
#include "ui/controls/SampleViewContainer.h"

#include <cmath>

using namespace librarytest;
using namespace LibraryIndex;

namespace
{
using DisplayAndSampleContainersTest = LibraryControlsTest;

std::unique_ptr<QuintelViewContainer> makeWings (LibraryRig& rig, int width = 400)
{
    return rig.make<QuintelViewContainer> (ContainerType::QuintelView, WingDisplay, {}, { 0, 0, width, 200 });
}
} // namespace

// frequencyText writes three lines: the nearest note, the deviation from it in semitones with a
// sign and two decimals, and the given frequency with one decimal. For example, 450 Hz lies 12 *
// log2(450 / 440) ≈ 0.39 semitones above A4, so it gives "A4", "+0.39" and "450.0Hz".
TEST_F (DisplayAndSampleContainersTest, WingLabelsNameTheNoteItsDeviationAndTheFrequency)
{
    struct Case
    {
        float hertz;
        const char* text;
    };
    // Worked cases: 100 Hz is about 25.65 semitones below A4 (note 69), which is note 43.35, so
    // the nearest note is 43 (G2) and the deviation is +0.35. 30 Hz is note 22.51, so the nearest
    // note is 23 (B0) and the deviation is -0.49. Zero and negative frequencies give the same note
    // and deviation as each other, but the Hz line keeps the value as given.
    const Case cases[] = {
        { 450.0f, "A4\n+0.39\n450.0Hz" },
        { 100.0f, "G2\n+0.35\n100.0Hz" },
        { 30.0f, "B0\n-0.49\n30.0Hz" },
        { 261.6256f, "C4\n0.00\n261.6Hz" },
        { 0.0f, "C-126\n0.00\n0.0Hz" },
        { -5.0f, "C-126\n0.00\n-5.0Hz" },
    };
    for (const auto& c : cases)
        EXPECT_EQ (QuintelViewContainer::frequencyText (c.hertz), juce::String (c.text)) << c.hertz;

    // noteName counts octaves from C-1 at note 0, so 60 is C4. Note -1 is still named in octave -1
    // (B-1), so the octave number is not floored below zero.
    EXPECT_EQ (QuintelViewContainer::noteName (60), "C4");
    EXPECT_EQ (QuintelViewContainer::noteName (69), "A4");
    EXPECT_EQ (QuintelViewContainer::noteName (0), "C-1");
    EXPECT_EQ (QuintelViewContainer::noteName (-1), "B-1");

    // Live slots 2 and 3 of the wing display feed the left and right labels. The labels change
    // only on a tick, not when the value is stored.
    auto block = makeWings (rig);
    rig.live (WingDisplay)[2].store (450.0f);
    rig.live (WingDisplay)[3].store (100.0f);
    tick (*block);
    EXPECT_EQ (block->leftLabel->getText(), "A4\n+0.39\n450.0Hz");
    EXPECT_EQ (block->rightLabel->getText(), "G2\n+0.35\n100.0Hz");
    // Each label keeps a fixed text colour, and the two colours differ, whatever frequency it
    // shows.
    EXPECT_EQ (block->leftLabel->findColour (juce::Label::textColourId), juce::Colour (0xff54bd61));
    EXPECT_EQ (block->rightLabel->findColour (juce::Label::textColourId), juce::Colour (0xff00b8f8));
}

// The block is 400 wide, so the centre is x = 200. Each wing is 100 * (1 - opening) wide, and the
// left one ends one pixel short of the centre. Closed, that gives 100..199 and 200..300; at 0.5 it
// gives a left wing at 150 with width 49 and a right wing of width 50; fully open, the widths are
// 1 and 0.
TEST_F (DisplayAndSampleContainersTest, WingsFoldTowardsTheCentreAsTheyOpen)
{
    struct Case
    {
        float opening;
        juce::Rectangle<int> left, right;
    };
    const Case cases[] = {
        { 0.0f, { 100, 0, 99, 200 }, { 200, 0, 100, 200 } },
        { 1.0f, { 199, 0, 1, 200 }, { 200, 0, 0, 200 } },
        { 0.5f, { 150, 0, 49, 200 }, { 200, 0, 50, 200 } },
        { std::nanf (""), { 100, 0, 99, 200 }, { 200, 0, 100, 200 } }, // a reading that is no number counts as closed
    };
    auto block = makeWings (rig);
    for (const auto& c : cases)
    {
        // Slot 0 drives the first pair, wings 0 and 1, and slot 1 the second pair, wings 2 and 3.
        // Both slots get the same opening, so every pair must match the case.
        rig.live (WingDisplay)[0].store (c.opening);
        rig.live (WingDisplay)[1].store (c.opening);
        tick (*block);
        for (int pair = 0; pair < 2; ++pair)
        {
            EXPECT_EQ (block->wings[(std::size_t) (2 * pair)]->getBounds(), c.left) << c.opening << " pair " << pair;
            EXPECT_EQ (block->wings[(std::size_t) (2 * pair + 1)]->getBounds(), c.right) << c.opening << " pair " << pair;
        }
    }

    // The counter is created after the last case has been applied. A tick with the same openings
    // must not repaint, so wings compare the new value with the old one before repainting.
    RepaintCounter repaints (*block);
    tick (*block);
    EXPECT_EQ (repaints.count(), 0) << "unchanged openings repaint nothing";
    rig.live (WingDisplay)[1].store (0.25f);
    tick (*block);
    EXPECT_GE (repaints.count(), 1);
    // Only slot 1 changed, so only the second pair takes 0.25. Wing 0 keeps the NaN reading of the
    // last case, which it already turned into 0.
    EXPECT_FLOAT_EQ (block->wings[2]->value, 0.25f);
    EXPECT_FLOAT_EQ (block->wings[0]->value, 0.0f);
}

TEST_F (DisplayAndSampleContainersTest, DisplaysWithoutALiveBlockStayClosedAndEmpty)
{
    // A display value of one float: no frequencies to name.
    auto block = rig.make<QuintelViewContainer> (ContainerType::QuintelView, GrainsDisplay);
    // GrainsDisplay has a single live float. A wing display built on it reads that float as the
    // first opening and has no frequency pair to label.
    rig.live (GrainsDisplay)->store (0.5f);
    tick (*block);
    EXPECT_EQ (block->frequencies, nullptr);
    EXPECT_TRUE (block->leftLabel->getText().isEmpty());
    EXPECT_FLOAT_EQ (block->wingOpening[0], 0.5f);

    // The grains display does not refresh on the block's timer. Its background covers exactly the
    // grains area, and because the grains view is not opaque, that background shows through it.
    auto grains = rig.make<PlovexaViewContainer> (ContainerType::PlovexaView, GrainsDisplay, {}, { 0, 0, 300, 160 });
    EXPECT_FALSE (grains->refreshOnTimer);
    EXPECT_EQ (grains->background->getBounds(), grains->grains->getBounds());
    EXPECT_EQ (grains->grains->colours.size(), 4u);
    EXPECT_FALSE (grains->grains->isOpaque());
}

TEST_F (DisplayAndSampleContainersTest, TheCurvesDisplayTakesThePaddedBlockWithoutTitle)
{
    // Every padding metric 2 (top and bottom 4): the curves at (2, 4), 300 - (4 + 2) wide.
    auto& metrics = EditorMetrics::shared();
    metrics.initialHeight = metrics.currentHeight = 100.0f;
    metrics.contentFraction = 1.0f;
    metrics.thickUnit = 2.0f;
    auto block = rig.make<MultiOscilloscopeContainer> (ContainerType::MultiOscilloscope, ScopeDisplay, {}, { 0, 0, 300, 160 });
    // With the padding above, the view starts at (2, 4). It is 300 - 6 = 294 wide and 160 - 8 =
    // 152 high, and because the title is hidden, no room is kept for it.
    EXPECT_EQ (block->view->getBounds(), juce::Rectangle<int> (2, 4, 294, 152));
    EXPECT_TRUE (block->titleLabel->getBounds().isEmpty());

    // Both animated displays run on timers of their own.
    auto grains = rig.make<PlovexaViewContainer> (ContainerType::PlovexaView, GrainsDisplay, {}, { 0, 0, 300, 160 });
    // Neither block is ticked here. Both frame counters can only advance through the message loop
    // running their own timers, so the loop is spun until each has drawn at least once.
    runMessageLoopUntil ([&] { return block->view->getFrameCounter() > 0 && grains->grains->getFrameCounter() > 0; });
    EXPECT_GT (block->view->getFrameCounter(), 0);
    EXPECT_GT (grains->grains->getFrameCounter(), 0);
}

TEST_F (DisplayAndSampleContainersTest, CompositeRowsByWeightAndRightClicksByRow)
{
    // The composite panel makes eight children up front. Each is parented to the panel, hidden and
    // given the panel's default accent until a filler assigns it a row.
    auto panel = rig.make<OstrelContainer> (ContainerType::Ostrel, OstrelLevel, { OstrelScale, OstrelAmount }, { 0, 0, 160, 200 });
    ASSERT_EQ (panel->children.size(), 8u);
    for (auto* child : panel->children)
    {
        EXPECT_EQ (child->getParentComponent(), panel.get());
        EXPECT_FALSE (child->isVisible());
        EXPECT_EQ (child->accentColour, juce::Colour (0xff00b8f8));
    }
    EXPECT_EQ (panel->scaleSelector->optionCount(), 3);
    EXPECT_TRUE (panel->scaleSelector->normalised);
    EXPECT_FALSE (panel->showTitle);

    // Nothing in the editor fills the panel: a right click asks for nothing.
    panel->mouseDown (editortest::mouseEvent (*panel, { 10.0f, 10.0f }, juce::ModifierKeys::rightButtonModifier));
    EXPECT_TRUE (rig.delegate.requests.empty());

    // Each entry gives a control, its row weight, a name and a range (value, start, end, unit).
    // Weights 1 + 2 + 1 = 4 share the 200 pixel height as 50, 100 and 50, stacked in the order
    // given.
    OstrelFiller filler;
    filler.fill (*panel, { { panel->sliders[0].get(), 1, "Level", { 0.0f, -12.0f, 12.0f, " dB" } },
                           { panel->knobs[1].get(), 2, "Scale", { 0.5f, 0.0f, 1.0f, "" } },
                           { panel->onOffSwitch.get(), 1, "Amount", { 0.25f, 0.0f, 100.0f, "%" } } });
    editortest::render (*panel);
    EXPECT_EQ (panel->sliders[0]->getBounds(), juce::Rectangle<int> (0, 0, 160, 50));
    EXPECT_EQ (panel->knobs[1]->getBounds(), juce::Rectangle<int> (0, 50, 160, 100));
    EXPECT_EQ (panel->onOffSwitch->getBounds(), juce::Rectangle<int> (0, 150, 160, 50));

    struct Click
    {
        float y;
        const char* name;
        int parameter;
    };
    // y = 60 falls in the second row (50..150), y = 199 in the last (150..200) and y = 0 in the
    // first. Each right click asks the delegate once, with a single entry carrying that row's own
    // range.
    for (const Click c : { Click { 60.0f, "Scale", OstrelScale }, Click { 199.0f, "Amount", OstrelAmount }, Click { 0.0f, "Level", OstrelLevel } })
    {
        rig.delegate.requests.clear();
        panel->mouseDown (editortest::mouseEvent (*panel, { 10.0f, c.y }, juce::ModifierKeys::rightButtonModifier));
        ASSERT_EQ (rig.delegate.requests.size(), 1u) << c.y;
        const auto& entry = rig.delegate.requests[0][0];
        EXPECT_EQ (entry.name, c.name);
        EXPECT_EQ (entry.parameter, rig.parameter (c.parameter));
        EXPECT_TRUE (entry.hasCustomRange);
    }
    // The loop clears the requests before each click, so what is left is the last click, on Level.
    // Its entry carries the filler's range start and unit.
    EXPECT_FLOAT_EQ (rig.delegate.requests[0][0].rangeStart, -12.0f);
    EXPECT_EQ (rig.delegate.requests[0][0].unit, " dB");

    rig.delegate.requests.clear();
    // y = 250 lies past the 200 pixel total of the rows, so no row answers.
    panel->mouseDown (editortest::mouseEvent (*panel, { 10.0f, 250.0f }, juce::ModifierKeys::rightButtonModifier));
    EXPECT_TRUE (rig.delegate.requests.empty()) << "below the last row: no setting";
}

TEST_F (DisplayAndSampleContainersTest, CompositeChangesBecomeValueTextsAndDimOtherRows)
{
    // Built without bounds, so these checks cover only value texts and dimming, not layout.
    auto panel = rig.make<OstrelContainer> (ContainerType::Ostrel, OstrelLevel, { OstrelScale, OstrelAmount });
    OstrelFiller filler;
    filler.fill (*panel, { { panel->sliders[0].get(), 1, "Level", { 0.0f, -12.0f, 12.0f, " dB", nullptr, nullptr, 2 } },
                           { panel->knobs[1].get(), 1, "Scale", { 0.5f, 0.0f, 1.0f, "" } } });

    // The value text maps the parameter value across the row's range. 0.25 over -12..12 gives -12
    // + 0.25 * 24 = -6.0, which is printed with one decimal and the unit. The text is written only
    // when the panel is ticked.
    rig.setPlain (OstrelLevel, 0.25f);
    EXPECT_TRUE (panel->sliders[0]->lookAndFeel.fixedText.isEmpty()) << "queued until the tick";
    tick (*panel);
    EXPECT_EQ (panel->sliders[0]->lookAndFeel.fixedText, "-6.0 dB");

    rig.setPlain (OstrelScale, 0.5f);
    rig.setPlain (OstrelAmount, 0.5f); // a position without a row: dropped
    tick (*panel);
    // Scale's range is 0..1 with an empty unit, so 0.5 shows as "0.5" with nothing after it.
    EXPECT_EQ (panel->knobs[1]->lookAndFeel.fixedText, "0.5");

    // Row 0's setting dims row 2 while its parameter is exactly 0; until there is a row 2, nothing.
    filler.fill (*panel, { { panel->onOffSwitch.get(), 1, "Amount", { 0.0f, 0.0f, 1.0f, "" } } });
    // A value of exactly 0 dims the Amount row and shows the range start, -12.0 dB. Any other
    // value, even 0.01, lifts the dimming on the next tick.
    rig.setPlain (OstrelLevel, 0.0f);
    tick (*panel);
    EXPECT_TRUE (panel->onOffSwitch->dimmed);
    EXPECT_EQ (panel->sliders[0]->lookAndFeel.fixedText, "-12.0 dB");
    rig.setPlain (OstrelLevel, 0.01f);
    tick (*panel);
    EXPECT_FALSE (panel->onOffSwitch->dimmed);

    // Rounding -0.01 to one decimal would print a minus sign before zero, so valueText writes "0.0
    // dB" instead.
    EXPECT_EQ (OstrelContainer::valueText (-0.01f, " dB"), "0.0 dB") << "never a negative zero";
}

TEST_F (DisplayAndSampleContainersTest, SampleParametersReachTheViewConverted)
{
    // These values are set before the block is built, so attaching must read the current values
    // rather than wait for a change.
    rig.setPlain (SampleGain, -6.0f);
    rig.setPlain (SampleStart, 25.0f);
    auto block = rig.make<SampleViewContainer> (ContainerType::SampleView, SampleDisplay, indices (SampleReverse, 8), { 0, 0, 400, 160 });
    auto& window = *block->view->window;
    // The gain converts from decibels to a factor: 10^(-6 / 20) = 10^(-0.3) ≈ 0.501. Every
    // waveform gets the same factor.
    for (auto& waveform : window.waveforms)
        EXPECT_NEAR (waveform->gain, std::pow (10.0f, -0.3f), 1.0e-6f) << "-6 dB at attach, about 0.501";
    // Positions are percentages divided by 100, so a start of 25 gives cursor 0 at 0.25. Cursors 1
    // and 2 follow the end and loop parameters at their current values.
    EXPECT_FLOAT_EQ (window.controls->cursors[0]->position, 0.25f);
    EXPECT_FLOAT_EQ (window.controls->cursors[1]->position, 0.8f);
    EXPECT_FLOAT_EQ (window.controls->cursors[2]->position, 0.4f);

    // Changes are queued and reach the view only on the tick. Of 70 and then 60 for the end, only
    // 60 is applied, moving both cursor 1 and the waveform region end to 0.6, while 0 dB gives a
    // gain of 1.
    rig.setPlain (SampleGain, 0.0f);
    rig.setPlain (SampleEnd, 70.0f);
    rig.setPlain (SampleEnd, 60.0f);
    EXPECT_FLOAT_EQ (window.controls->cursors[1]->position, 0.8f) << "not before the tick";
    tick (*block);
    EXPECT_FLOAT_EQ (window.waveforms[0]->gain, 1.0f);
    EXPECT_FLOAT_EQ (window.controls->cursors[1]->position, 0.6f) << "several changes between ticks: the last";
    EXPECT_FLOAT_EQ (window.waveforms[1]->regionEnd, 0.6f);

    struct Rounding
    {
        float value;
        bool reversed;
    };
    // The reverse conversion rounds: 0.4 and 0 give zero (forward), 0.5 gives non-zero (reversed).
    for (const auto r : { Rounding { 0.4f, false }, Rounding { 0.5f, true }, Rounding { 0.0f, false } })
        EXPECT_EQ (SampleViewContainer::convert (SampleViewContainer::reverse, r.value) != 0.0f, r.reversed) << r.value;
    rig.setPlain (SampleReverse, 1.0f);
    tick (*block);
    EXPECT_TRUE (window.waveforms[0]->reversed);

    // The file chooser is created with the block but never launched, so its result stays the
    // default file.
    EXPECT_TRUE (block->fileChooser->getResult() == juce::File()) << "prepared, never opened";
}

TEST_F (DisplayAndSampleContainersTest, TheLoopShowsWhileOnAndNotInModeTwoWithItsCrossfadeInModeZero)
{
    struct Case
    {
        float on, mode;
        bool shown;
        float fade;
    };
    // The loop is shown while it is on and its mode is not 2. The crossfade is read only in mode
    // 0, whether or not the loop is on, and is 0 in any other mode. The case with the loop off and
    // mode 0 therefore keeps 0.3.
    const Case cases[] = { { 1.0f, 0.0f, true, 0.3f }, { 1.0f, 1.0f, true, 0.0f }, { 1.0f, 2.0f, false, 0.0f }, { 0.0f, 0.0f, false, 0.3f } };

    auto block = rig.make<SampleViewContainer> (ContainerType::SampleView, SampleDisplay, indices (SampleReverse, 8), { 0, 0, 400, 160 });
    auto& controls = *block->view->window->controls;
    for (const auto& c : cases)
    {
        rig.setPlain (LoopOn, c.on);
        rig.setPlain (LoopMode, c.mode);
        tick (*block);
        EXPECT_EQ (controls.showLoopFade, c.shown) << c.on << " " << c.mode;
        // Cursor 2 marks the loop, so its visibility follows whether the loop is shown.
        EXPECT_EQ (controls.cursors[2]->isVisible(), c.shown) << c.on << " " << c.mode;
        EXPECT_FLOAT_EQ (controls.loopFade, c.fade) << c.on << " " << c.mode;
    }
}
