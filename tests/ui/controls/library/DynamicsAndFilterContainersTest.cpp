// The crossover slider and the double filter (handles from the current values, colours of the two
// filters, what they bind and listen to, right clicks) and the compressors (the band split, the
// live values each band reads, repaints only on change, dimming, right clicks).

#include "LibraryControlsTestSupport.h"

#include "ui/controls/CompressorViewContainer.h"
#include "ui/controls/DoubleCompressorViewContainer.h"
#include "ui/controls/DoubleFilterContainer.h"
#include "ui/controls/DoubleSliderContainer.h"
#include "ui/controls/MultibandCompressorContainer.h"

using namespace librarytest;
using namespace LibraryIndex;

namespace
{
using DynamicsAndFilterContainersTest = LibraryControlsTest;

// Twelve consecutive indices from LowLowerThreshold, four for each band: two thresholds and then
// two ratios.
const std::vector<int> twelveBandParameters = indices (LowLowerThreshold, 12);

// A right-button press at (5, 5) in the given component's own coordinates.
juce::MouseEvent right (juce::Component& c)
{
    return editortest::mouseEvent (c, { 5.0f, 5.0f }, juce::ModifierKeys::rightButtonModifier);
}
} // namespace

TEST_F (DynamicsAndFilterContainersTest, CrossoverHandlesShowTheCurrentFrequenciesAndFollowChanges)
{
    rig.setPlain (CrossoverLow, 300.0f);
    rig.setPlain (CrossoverHigh, 5000.0f);
    // The three colour ints are the band colours the view should take. They are cast from the
    // 32-bit colour values so they fit the int list.
    auto block = rig.make<DoubleSliderContainer> (ContainerType::DoubleSlider, CrossoverLow, { CrossoverHigh }, { 0, 0, 300, 70 }, "X", {},
                                                  { (int) 0xff977be4, (int) 0xffffcc00, (int) 0xff54bd61 });
    // The helper starts at -1, so if frequencyToPosition never wrote its output the comparison
    // would fail visibly. It gives the position expected for a frequency on that handle's range.
    const auto position = [&] (float hertz, const ParameterRangeInfo* range) {
        float p = -1.0f;
        DoubleSliderView::frequencyToPosition (hertz, &p, range);
        return p;
    };
    auto& view = *block->view;
    EXPECT_FLOAT_EQ (view.lowPosition.load(), position (300.0f, view.lowRange.get())) << "at attach, without a change";
    EXPECT_FLOAT_EQ (view.highPosition.load(), position (5000.0f, view.highRange.get()));
    EXPECT_EQ (view.bandColours, (std::vector<juce::uint32> { 0xff977be4, 0xffffcc00, 0xff54bd61 }));

    // The first tick settles the values from attaching, so the counter sees only the change below.
    tick (*block);
    RepaintCounter repaints (view);
    // The position follows the parameter at once, through a listener, but repainting waits for the
    // tick. Two ticks after one change give a single repaint, because the second tick sees nothing
    // new.
    rig.setPlain (CrossoverHigh, 1000.0f);
    EXPECT_FLOAT_EQ (view.highPosition.load(), position (1000.0f, view.highRange.get()));
    EXPECT_EQ (repaints.count(), 0);
    tick (*block);
    tick (*block);
    EXPECT_EQ (repaints.count(), 1);

    block->mouseDown (right (*block));
    ASSERT_EQ (rig.delegate.requests.size(), 1u);
    // One request lists both handles' parameters, low before high, by their upper-case names.
    EXPECT_EQ (rig.delegate.names (0), (std::vector<juce::String> { "CROSSOVER LOW", "CROSSOVER HIGH" }));

    block->setDimmed (true);
    EXPECT_TRUE (view.dimmed);

    // Only one colour is given, which is fewer than the three the view needs, so the list is
    // ignored and the view's three default colours stay.
    auto plain = rig.make<DoubleSliderContainer> (ContainerType::DoubleSlider, CrossoverLow, { CrossoverHigh }, {}, "X", {}, { (int) 0xff977be4 });
    EXPECT_EQ (plain->view->bandColours.size(), 3u) << "fewer than three colours keep the view's own";
}

TEST_F (DynamicsAndFilterContainersTest, DoubleFilterShadesOfTheAccent)
{
    struct Case
    {
        juce::uint32 accent, dark, light;
    };
    // In these cases the dark shade scales each RGB channel by about 0.83 (0xb8 to 0x99). The
    // light shade moves each channel about a sixth of the way to 0xff (0x00 to 0x2a). Alpha is
    // kept, as in 0x80.
    const Case cases[] = { { 0xff00b8f8, 0xff0099ce, 0xff2ac3f9 }, { 0xffff6759, 0xffd4554a, 0xffff8074 }, { 0x80ffffff, 0x80d4d4d4, 0x80ffffff } };

    auto block = rig.make<DoubleFilterContainer> (ContainerType::DoubleFilter, LowPassFrequency, indices (LowPassResonance, 7), { 0, 0, 400, 200 });
    ASSERT_NE (block->view->lowPassSwitch, nullptr);
    ASSERT_NE (block->view->highPassSwitch, nullptr);
    for (const auto& c : cases)
    {
        // setAccentColour passes the shades down: the high-pass switch and the view's second
        // colour take the dark shade, the low-pass switch the light one, and the view the accent
        // itself.
        block->setAccentColour (juce::Colour (c.accent));
        EXPECT_EQ (block->darkAccent, juce::Colour (c.dark)) << std::hex << c.accent;
        EXPECT_EQ (block->lightAccent, juce::Colour (c.light)) << std::hex << c.accent;
        EXPECT_EQ (block->view->highPassSwitch->accentColour, juce::Colour (c.dark));
        EXPECT_EQ (block->view->lowPassSwitch->accentColour, juce::Colour (c.light));
        EXPECT_EQ (block->view->secondColour, juce::Colour (c.dark));
        EXPECT_EQ (block->view->accentColour, juce::Colour (c.accent));
    }

    EXPECT_EQ (block->view->lowPassSwitch->lookAndFeel.onText, "LP");
    EXPECT_EQ (block->view->highPassSwitch->lookAndFeel.offText, "HP");
    EXPECT_FALSE (block->view->lowPassSwitch->showTitle);
    EXPECT_FALSE (block->view->lowPassSwitch->padLeft || block->view->lowPassSwitch->padTop);

    // Dimming reaches the view and both switches, and marks the curves dirty so the next draw
    // rebuilds them dimmed.
    tick (*block);
    block->setDimmed (true);
    EXPECT_TRUE (block->view->dimmed);
    EXPECT_TRUE (block->view->lowPassSwitch->dimmed);
    EXPECT_TRUE (block->view->highPassSwitch->dimmed);
    EXPECT_TRUE (block->view->dirty.load()) << "the curves are built again, dimmed";

    block->mouseDown (right (*block));
    ASSERT_EQ (rig.delegate.requests.size(), 1u);
    // The request names the high-pass frequency first, although the low-pass frequency is the
    // block's primary parameter.
    EXPECT_EQ (rig.delegate.names (0), (std::vector<juce::String> { "HIGH PASS FREQUENCY", "LOW PASS FREQUENCY" }));
}

TEST_F (DynamicsAndFilterContainersTest, DoubleFilterWithoutGainsBindsSixParametersAndFollowsFourLiveValues)
{
    // Five linked parameters and no gains: the two gain slots stay empty, and the high-pass on/off
    // goes to the second state slot.
    auto block = rig.make<DoubleFilterContainer> (ContainerType::DoubleFilter, LowPassFrequency,
                                                  { LowPassResonance, LowPassOn, HighPassFrequency, HighPassResonance, HighPassOn });
    auto& view = *block->view;
    EXPECT_EQ (view.hostParameters[DoubleFilterView::firstGain], nullptr);
    EXPECT_EQ (view.hostParameters[DoubleFilterView::secondGain], nullptr);
    EXPECT_EQ (view.hostParameters[DoubleFilterView::secondState], &rig.host (HighPassOn));
    int live = 0;
    for (auto* value : view.liveValues)
        live += value != nullptr ? 1 : 0;
    EXPECT_EQ (live, 4);

    tick (*block);
    ASSERT_FALSE (view.dirty.load());
    // No listener is attached for an unbound gain, so changing it leaves the curves clean. A
    // resonance change marks them dirty at once, without waiting for a tick.
    rig.setPlain (LowPassGain, 12.0f);
    EXPECT_FALSE (view.dirty.load()) << "no listener on a gain it does not show";
    rig.setPlain (HighPassResonance, -3.0f);
    EXPECT_TRUE (view.dirty.load());

    EXPECT_TRUE (view.firstEnabled.load());
    // The enabled flag follows the on/off parameter immediately, but the switch button copies it
    // only on the next tick.
    rig.setPlain (LowPassOn, 0.0f);
    EXPECT_FALSE (view.firstEnabled.load());
    tick (*block);
    EXPECT_FALSE (block->view->lowPassSwitch->button->getToggleState()) << "the switch shows it on the tick";
}

TEST_F (DynamicsAndFilterContainersTest, AFilterWithoutAnOnOffParameterIsOn)
{
    rig.setPlain (LowPassOn, 0.0f);
    // LowPassOn comes last in the list but still goes to the low-pass filter. The high-pass filter
    // gets no on/off parameter, so it counts as enabled and gets no switch.
    auto block = rig.make<DoubleFilterContainer> (ContainerType::DoubleFilter, LowPassFrequency, { LowPassResonance, HighPassFrequency, HighPassResonance, LowPassOn });
    EXPECT_FALSE (block->view->firstEnabled.load()) << "the low-pass has its switch, off";
    EXPECT_TRUE (block->view->secondEnabled.load()) << "the high-pass has none";
    EXPECT_EQ (block->view->highPassSwitch, nullptr);
}

TEST_F (DynamicsAndFilterContainersTest, ThreeBandsSplitTheWidthAndReadTwoLiveValuesEach)
{
    // The width is 301: three bands of 301 / 3 = 100 are laid out at 0, 100 and 200, and the spare
    // pixel is left over.
    auto block = rig.make<MultibandCompressorContainer> (ContainerType::MultibandCompressor, BandLevels, twelveBandParameters, { 0, 0, 301, 150 });
    ASSERT_EQ (block->bands.size(), 3u);
    for (int i = 0; i < 3; ++i)
    {
        EXPECT_EQ (block->bands[(std::size_t) i]->getBounds(), juce::Rectangle<int> (100 * i, 0, 100, 150)) << i;
        // Band i reads the two live slots starting at 2 * i of the level block.
        EXPECT_EQ (block->bands[(std::size_t) i]->liveSlot, rig.live (BandLevels) + 2 * i) << i;
        EXPECT_EQ (block->bands[(std::size_t) i]->delegate, &rig.delegate);
    }
    EXPECT_FALSE (block->titleLabel->isVisible()) << "each band shows its own title";

    // The slots get -10, -20, ... -60. Band 1 reads slots 2 and 3, so its bar shows -30 and its
    // marker -40.
    for (int k = 0; k < 6; ++k)
        rig.live (BandLevels)[k].store (-10.0f * (float) (k + 1));
    tick (*block);
    EXPECT_FLOAT_EQ (block->bands[1]->view->barLevel, -30.0f);
    EXPECT_FLOAT_EQ (block->bands[1]->view->markerLevel, -40.0f);

    RepaintCounter repaints (*block->bands[2]->view);
    tick (*block);
    EXPECT_EQ (repaints.count(), 0) << "unchanged levels repaint nothing";
    // Slot 5 is band 2's second slot, so band 2 repaints once, on the tick.
    rig.live (BandLevels)[5].store (-3.0f);
    tick (*block);
    EXPECT_EQ (repaints.count(), 1);
    // A threshold change is taken only when ticked, so the count rises on the following tick.
    rig.setPlain (HighUpperThreshold, -6.0f);
    EXPECT_EQ (repaints.count(), 1) << "a threshold change repaints on the tick";
    tick (*block);
    EXPECT_EQ (repaints.count(), 2);

    block->setDimmed (true);
    for (auto& band : block->bands)
    {
        EXPECT_TRUE (band->dimmed);
        EXPECT_TRUE (band->view->dimmed);
    }
    // The accent colour is forwarded to every band's view.
    block->setAccentColour (juce::Colour (0xffffa600));
    EXPECT_EQ (block->bands[0]->view->accentColour, juce::Colour (0xffffa600));
}

TEST_F (DynamicsAndFilterContainersTest, ABandsRightClickAsksForItsTwoThresholdsOnce)
{
    auto block = rig.make<MultibandCompressorContainer> (ContainerType::MultibandCompressor, BandLevels, twelveBandParameters, { 0, 0, 301, 150 });
    auto& mid = *block->bands[1];
    // The band handles the right click and asks once. The same event passed on to the block must
    // not add a second request.
    mid.mouseDown (right (mid));
    block->mouseDown (right (mid).getEventRelativeTo (block.get())); // what the block's own relay hands it
    ASSERT_EQ (rig.delegate.requests.size(), 1u);
    EXPECT_EQ (rig.delegate.names (0), (std::vector<juce::String> { "MID LOWER THRESHOLD", "MID UPPER THRESHOLD" }));
    // The second entry is the band's upper threshold.
    EXPECT_EQ (rig.delegate.requests[0][1].parameter, rig.parameter (MidUpperThreshold));

    mid.mouseDown (editortest::mouseEvent (mid, { 5.0f, 5.0f }, juce::ModifierKeys::leftButtonModifier));
    EXPECT_EQ (rig.delegate.requests.size(), 1u) << "a left click asks for nothing";
}

TEST_F (DynamicsAndFilterContainersTest, CompressorViewsReadTheirLiveBlocksAndRepaintAsTheyShould)
{
    auto single = rig.make<CompressorViewContainer> (ContainerType::CompressorView, CompressorDisplay, { CompressorThreshold, CompressorRatio });
    // The single compressor view reads five consecutive live slots from the start of its display
    // block.
    for (std::size_t k = 0; k < 5; ++k)
        EXPECT_EQ (single->view->liveValues[k], rig.live (CompressorDisplay) + k) << k;
    EXPECT_EQ (single->view->firstParameter, &rig.host (CompressorThreshold));
    EXPECT_EQ (single->view->secondParameter, &rig.host (CompressorRatio));

    tick (*single);
    {
        // The block repaints on every tick, but its curve view repaints only when one of its
        // readings has moved since the last tick.
        RepaintCounter block (*single), view (*single->view);
        tick (*single);
        EXPECT_EQ (block.count(), 1) << "the block repaints on every tick";
        EXPECT_EQ (view.count(), 0) << "its curve only when a reading moved";
    }
    // Slot 0 carries the threshold reading.
    rig.live (CompressorDisplay)[0].store (-30.0f);
    tick (*single);
    EXPECT_FLOAT_EQ (single->view->threshold, -30.0f);

    auto dynamics = rig.make<DoubleCompressorViewContainer> (ContainerType::DoubleCompressorView, DynamicsLevel, { UpperThreshold, LowerThreshold });
    // The double view reads the level from the first live slot and checks the container's own
    // showLevel flag through a pointer.
    EXPECT_EQ (dynamics->view->levelValue, rig.live (DynamicsLevel));
    EXPECT_EQ (dynamics->view->levelShown, &dynamics->showLevel);
    tick (*dynamics);
    RepaintCounter repaints (*dynamics->view);
    tick (*dynamics);
    EXPECT_EQ (repaints.count(), 0);
    // A change to the lower threshold repaints the view once, on the next tick, and sets the value
    // it draws.
    rig.setPlain (LowerThreshold, -50.0f);
    tick (*dynamics);
    EXPECT_EQ (repaints.count(), 1);
    EXPECT_FLOAT_EQ (dynamics->view->lowThreshold, -50.0f);

    dynamics->mouseDown (right (*dynamics));
    ASSERT_EQ (rig.delegate.requests.size(), 1u);
    EXPECT_EQ (rig.delegate.names (0), (std::vector<juce::String> { "UPPER THRESHOLD", "LOWER THRESHOLD" }));

    dynamics->setDimmed (true);
    EXPECT_TRUE (dynamics->view->dimmed);
    // Unlike the double view, the single compressor does not forward dimming to its view.
    single->setDimmed (true);
    EXPECT_FALSE (single->view->dimmed) << "the single compressor dims only its title";
}
