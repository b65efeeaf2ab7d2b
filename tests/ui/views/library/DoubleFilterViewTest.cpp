/*
 * Tests DoubleFilterView as BoundDoubleFilter binds it, with the low-pass set first and the
 * high-pass set second. The view maps 12..24576 Hz logarithmically across 440 pixels and -24..24
 * dB linearly down 200. It draws a response path built from both filters' parameters and a live
 * path built from engine values, plus a handle and a label per filter. Refresh turns stored
 * changes into a rebuild, and rendering produces the paths the tests then read. Expected curves
 * come from BiquadCoefficients computed here, and real window gestures are checked for undo
 * grouping.
 */
#include "BoundViews.h"
#include "RealMouse.h"

#include "engine/dsp/BiquadCoefficients.h"
#include "engine/parameters/NoteFrequency.h"
#include "ui/views/DoubleFilterView.h"
#include "ui/views/NoteScale.h"

#include <cmath>
#include <thread>

using namespace libraryviewtest;

namespace
{
// Eleven octaves from 12 Hz: 12 x 2^11 = 24576 Hz at x 440.
constexpr int W = 440, H = 200; // 40 pixels per octave

// The curve's level in dB at pixel column x, read back from the drawn path.
float curveLevelAt (const juce::Path& path, int x)
{
    for (juce::Path::Iterator i (path); i.next();)
        if (i.elementType == juce::Path::Iterator::lineTo && i.x1 == (float) x)
            return (1.0f - i.y1 / (float) H) * 48.0f - 24.0f;
    return NAN;
}

// Only x1 and y1 of each element are checked.
bool allFinite (const juce::Path& path)
{
    for (juce::Path::Iterator i (path); i.next();)
        if (! std::isfinite (i.x1) || ! std::isfinite (i.y1))
            return false;
    return true;
}

// An independent reference: the filter's magnitude in dB at `at` Hz, at a 44.1 kHz sample rate.
// magnitudeAt takes the frequency as a fraction of the 22050 Hz Nyquist.
double responseDb (float frequency, float resonance, int type, double at)
{
    BiquadCoefficients c;
    c.sampleRate = 44100.0f;
    c.compute (frequency, resonance, 0.0f, (unsigned) type);
    return 20.0 * std::log10 (c.magnitudeAt (at / 22050.0));
}

class DoubleFilterViewTest : public LibraryViewTest
{
protected:
    // Rendering runs the paint that rebuilds the paths and handles the tests read.
    juce::Image draw() { return editortest::render (filter.view); }

    void mouse (void (juce::Component::*handler) (const juce::MouseEvent&), juce::Point<int> p,
                juce::ModifierKeys mods = juce::ModifierKeys::leftButtonModifier)
    {
        (filter.view.*handler) (editortest::mouseEvent (filter.view, p.toFloat(), mods));
    }

    // Every test starts from a fresh bound filter on a fresh processor.
    BoundDoubleFilter filter { processor };
};
} // namespace

TEST_F (DoubleFilterViewTest, MapsFrequenciesAndLevelsToPixels)
{
    const struct
    {
        float frequency, x;
    } columns[] = { { 12.0f, 0.0f }, { 24.0f, 40.0f }, { 768.0f, 240.0f }, { 12.0f * 2048.0f, 440.0f } };
    for (const auto& c : columns)
        EXPECT_NEAR (filter.view.frequencyToX (c.frequency, (float) W), c.x, 1e-3f) << c.frequency << " Hz";

    const struct
    {
        float decibels, y;
    } rows[] = { { 24.0f, 0.0f }, { 0.0f, 100.0f }, { -24.0f, 200.0f }, { 12.0f, 50.0f } };
    for (const auto& r : rows)
        EXPECT_NEAR (filter.view.decibelsToY (r.decibels, (float) H), r.y, 1e-3f) << r.decibels << " dB";

    // The owner's listener put the handles where the parameters are.
    EXPECT_EQ (filter.view.firstHandle.get(), juce::Point<int> ((int) (std::log2 (6000.0f / 12.0f) * 40.0f), 75));
    EXPECT_EQ (filter.view.secondHandle.get(), juce::Point<int> ((int) (std::log2 (150.0f / 12.0f) * 40.0f), 87));
    // firstX is normalised linearly over the 20..20000 Hz range, not on the pixel scale. firstY is
    // (6 + 24) / 48.
    EXPECT_NEAR (filter.view.firstX.load(), (6000.0f - 20.0f) / 19980.0f, 1e-6f);
    EXPECT_NEAR (filter.view.firstY.load(), 30.0f / 48.0f, 1e-6f);
}

TEST_F (DoubleFilterViewTest, DrawsTheCombinedResponseOfTheFiltersThatAreOn)
{
    draw();
    const auto& curve = filter.view.responsePath;
    ASSERT_FALSE (curve.isEmpty());

    // Column x shows 12 Hz x 2^(x / 40); both filters multiply there.
    for (const int x : { 40, 130, 200, 330, 390 })
    {
        const double f = 12.0 * std::pow (2.0, x / 40.0);
        // Adding the two dB values is the same as multiplying the magnitudes. The sum is clamped
        // to ±24 dB, as the drawn curve is.
        const double expected = juce::jlimit (-24.0, 24.0, responseDb (6000.0f, 6.0f, 0, f) + responseDb (150.0f, 3.0f, 1, f));
        EXPECT_NEAR (curveLevelAt (curve, x), expected, 0.3) << "column " << x;
    }
    EXPECT_EQ (filter.view.firstLabel.getText(), "6000 Hz\n6.0 dB");
    EXPECT_EQ (filter.view.secondLabel.getText(), "150 Hz\n3.0 dB");
    EXPECT_FALSE (filter.view.firstHandlePath.isEmpty());

    // Switching the high-pass off leaves the low-pass alone, takes its handle away and greys its label.
    processor.set ("HighPassOn", 0.0f);
    filter.view.refresh();
    draw();
    // At column 40, which is 24 Hz, the low-pass alone sits at about 0 dB.
    EXPECT_NEAR (curveLevelAt (filter.view.responsePath, 40), 0.0, 0.05);
    EXPECT_NEAR (curveLevelAt (filter.view.responsePath, 390), juce::jlimit (-24.0, 24.0, responseDb (6000.0f, 6.0f, 0, 12.0 * std::pow (2.0, 390 / 40.0))), 0.3);
    EXPECT_TRUE (filter.view.secondHandlePath.isEmpty());
    // The disabled filter's label turns grey while the enabled one stays white.
    EXPECT_EQ (filter.view.secondLabel.findColour (juce::Label::textColourId), juce::Colours::grey);
    EXPECT_EQ (filter.view.firstLabel.findColour (juce::Label::textColourId), juce::Colours::white);
}

TEST_F (DoubleFilterViewTest, WithBothFiltersOffTheCurveIsFlatFaintAndCannotBeDragged)
{
    processor.set ("LowPassOn", 0.0f);
    processor.set ("HighPassOn", 0.0f);
    filter.view.refresh();
    const auto image = draw();

    for (const int x : { 0, 100, 300, 439 })
        EXPECT_NEAR (curveLevelAt (filter.view.responsePath, x), 0.0, 1e-3) << "column " << x;
    EXPECT_TRUE (filter.view.firstHandlePath.isEmpty());
    EXPECT_TRUE (filter.view.secondHandlePath.isEmpty());
    // Just under the 0 dB line the gradient starts at alpha 102 instead of the full accent.
    EXPECT_TRUE (editortest::pixelNear (image, 220, 104, editortest::over (Palette::accent.withAlpha ((juce::uint8) 100), Palette::background), 10));

    const auto before = values ({ "LowPassFrequency", "LowPassResonance", "HighPassFrequency", "HighPassResonance" });
    // With both filters off, a press starts no drag, so the following drag and release must leave
    // every value alone.
    mouse (&juce::Component::mouseDown, { 300, 50 });
    EXPECT_FALSE (filter.view.dragging);
    mouse (&juce::Component::mouseDrag, { 200, 150 });
    mouse (&juce::Component::mouseUp, { 200, 150 });
    EXPECT_EQ (values ({ "LowPassFrequency", "LowPassResonance", "HighPassFrequency", "HighPassResonance" }), before);
}

TEST_F (DoubleFilterViewTest, APressDragsTheNearerHandleAndEqualDistancesTakeTheSecond)
{
    const auto first = filter.view.firstHandle.get(), second = filter.view.secondHandle.get();
    const struct
    {
        juce::Point<int> press;
        bool draggingFirst;
    } cases[] = {
        { first + juce::Point<int> (30, 5), true },
        { second + juce::Point<int> (-20, -10), false },
    };

    for (const auto& c : cases)
    {
        // Each case gets its own fresh binding, so a drag begun in one case cannot affect the
        // next.
        BoundDoubleFilter fresh (processor);
        fresh.view.mouseDown (editortest::mouseEvent (fresh.view, c.press.toFloat(), juce::ModifierKeys::leftButtonModifier));
        EXPECT_TRUE (fresh.view.dragging);
        EXPECT_EQ (fresh.view.draggingFirst, c.draggingFirst) << "press at " << c.press.toString();
        fresh.view.mouseUp (editortest::mouseEvent (fresh.view, c.press.toFloat(), {}));
    }

    // Handles in one place are equally near any press: the second filter is taken.
    processor.set ("HighPassFrequency", processor.plain ("LowPassFrequency"));
    processor.set ("HighPassResonance", processor.plain ("LowPassResonance"));
    ASSERT_EQ (filter.view.firstHandle.get(), filter.view.secondHandle.get());
    // A press far from both, at (10, 190), is still an equal-distance tie.
    mouse (&juce::Component::mouseDown, { 10, 190 });
    EXPECT_FALSE (filter.view.draggingFirst);
    mouse (&juce::Component::mouseUp, { 10, 190 });

    // With one filter on, that one is taken wherever the press is.
    processor.set ("LowPassOn", 0.0f);
    // Even a press exactly on the first handle takes the second, because only the high-pass is on.
    mouse (&juce::Component::mouseDown, first);
    EXPECT_FALSE (filter.view.draggingFirst);

    // A right press is the owner's; a press on a child is not the view's.
    filter.view.dragging = false;
    mouse (&juce::Component::mouseDown, second, juce::ModifierKeys::rightButtonModifier);
    EXPECT_FALSE (filter.view.dragging);
    // The same left press, converted so that the first label is the event's component: the view
    // must ignore it.
    filter.view.mouseDown (editortest::mouseEvent (filter.view, second.toFloat(), juce::ModifierKeys::leftButtonModifier)
                               .getEventRelativeTo (&filter.view.firstLabel));
    EXPECT_FALSE (filter.view.dragging);
}

TEST_F (DoubleFilterViewTest, TheHandleNearerThePointerGrows)
{
    // A handle is 6 line widths across, and 15% wider when it is the one nearer the pointer.
    const float normal = 6.0f * lineWidth(), grown = normal * 1.15f;
    const auto expectSizes = [this] (float first, float second, const char* when) {
        // Refresh, then draw, so that each check measures freshly built handle paths.
        filter.view.refresh();
        draw();
        EXPECT_NEAR (filter.view.firstHandlePath.getBounds().getWidth(), first, 1e-3f) << when;
        EXPECT_NEAR (filter.view.secondHandlePath.getBounds().getWidth(), second, 1e-3f) << when;
    };

    expectSizes (normal, normal, "before the pointer came");

    mouse (&juce::Component::mouseEnter, filter.view.firstHandle.get());
    mouse (&juce::Component::mouseMove, filter.view.firstHandle.get());
    EXPECT_TRUE (filter.view.hoverFirst);
    expectSizes (grown, normal, "over the first handle");

    mouse (&juce::Component::mouseMove, filter.view.secondHandle.get());
    EXPECT_FALSE (filter.view.hoverFirst);
    expectSizes (normal, grown, "over the second handle");

    // With one filter on, its handle grows wherever the pointer is.
    processor.set ("HighPassOn", 0.0f);
    // The disabled second handle has an empty path, so its width is 0.
    expectSizes (grown, 0.0f, "over the view, one filter on");

    mouse (&juce::Component::mouseExit, { 0, 0 });
    expectSizes (normal, 0.0f, "after the pointer left");
}

TEST_F (DoubleFilterViewTest, TheLiveCurveFollowsTheEngineAndItsValuesShowInTheLabels)
{
    auto& live = processor.live;
    // The live slots are read as: [0] first note, [1] first gain in dB, [3] second note, [4]
    // second gain. Frequencies go in as notes.
    live[0] = frequencyToNote (3000.0f);
    live[1] = 12.0f;
    live[2] = 0.0f;
    live[3] = frequencyToNote (400.0f);
    live[4] = 0.0f;
    live[5] = 0.0f;
    filter.view.setLiveValues (&live[0], &live[1], &live[2], &live[3], &live[4], &live[5]);

    filter.view.refresh();
    draw();
    ASSERT_FALSE (filter.view.livePath.isEmpty());
    const int x = 280; // about 1.9 kHz
    const double f = 12.0 * std::pow (2.0, x / 40.0);
    // The expected level comes from the live values, not from the parameters.
    EXPECT_NEAR (curveLevelAt (filter.view.livePath, x), responseDb (3000.0f, 12.0f, 0, f) + responseDb (400.0f, 0.0f, 1, f), 0.3);
    EXPECT_EQ (filter.view.firstLabel.getText(), "3000 Hz\n12.0 dB");
    EXPECT_EQ (filter.view.secondLabel.getText(), "400 Hz\n0.0 dB");

    // Nothing moved: no rebuild. A live value that moves empties both curves for the next paint.
    EXPECT_FALSE (filter.view.dirty.load());
    // A live value that moves makes the next refresh clear both paths, ready for a rebuild.
    live[1] = -3.0f;
    filter.view.refresh();
    EXPECT_TRUE (filter.view.responsePath.isEmpty());
    EXPECT_TRUE (filter.view.livePath.isEmpty());

    // Dimmed, the live curve is not drawn.
    filter.view.setDimmed (true);
    // Marked dirty so that the refresh rebuilds with the dimmed setting.
    filter.view.markDirty();
    filter.view.refresh();
    draw();
    EXPECT_TRUE (filter.view.livePath.isEmpty());
    EXPECT_EQ (filter.view.firstLabel.findColour (juce::Label::textColourId), juce::Colours::grey);
}

TEST_F (DoubleFilterViewTest, EveryCurvePointIsFiniteWhateverTheValues)
{
    // A notch at a column's exact frequency has a zero magnitude there: minus infinity in dB.
    filter.view.firstType = BiquadCoefficients::notch;
    // 12 x 2^5 = 384 Hz, exactly the frequency of column 200.
    processor.set ("LowPassFrequency", 12.0f * std::pow (2.0f, 200.0f / 40.0f));
    processor.set ("HighPassOn", 0.0f);
    filter.view.refresh();
    draw();
    EXPECT_TRUE (allFinite (filter.view.responsePath));
    // Minus infinity is clamped to -24 dB, the bottom row.
    EXPECT_NEAR (curveLevelAt (filter.view.responsePath, 200), -24.0, 0.5);

    // Live values the engine has not written properly yet.
    auto& live = processor.live;
    live[0] = NAN;
    live[1] = INFINITY;
    live[3] = -INFINITY;
    live[4] = NAN;
    filter.view.setLiveValues (&live[0], &live[1], &live[2], &live[3], &live[4], &live[5]);
    filter.view.refresh();
    draw();
    EXPECT_TRUE (allFinite (filter.view.livePath));
    EXPECT_TRUE (allFinite (filter.view.responsePath));
}

TEST_F (DoubleFilterViewTest, ListenersOnAnotherThreadOnlyStoreAndMark)
{
    // setValueNotifyingHost runs the listeners on this thread while the test thread keeps
    // refreshing.
    std::thread automation ([this] {
        for (int i = 0; i < 300; ++i)
        {
            processor.host ("LowPassFrequency")->setValueNotifyingHost ((float) (i % 17) / 17.0f);
            // For i = 299, i % 2 is 1, so HighPassOn ends on.
            processor.host ("HighPassOn")->setValueNotifyingHost ((float) (i % 2));
        }
    });
    for (int i = 0; i < 50; ++i)
        filter.view.refresh();
    automation.join();
    // A final refresh after the join consumes every mark, which leaves dirty false.
    filter.view.refresh();
    EXPECT_FALSE (filter.view.dirty.load());
    EXPECT_TRUE (filter.view.secondEnabled.load()); // the last value written was 1
}

TEST_F (DoubleFilterViewTest, ADragThroughTheWindowIsOneUndoableEditOfOneFilter)
{
    SKIP_WITHOUT_DISPLAY();
    editortest::DesktopWindow window (filter.view);
    const auto before = beforeGesture ({ "LowPassFrequency", "LowPassResonance", "HighPassFrequency", "HighPassResonance" });
    // The drag starts on the first handle, so the low-pass is the filter taken.
    const auto start = filter.view.firstHandle.get();

    // Passes through a middle point; only the last position decides the values.
    dragThrough (window, filter.view, { start, start + juce::Point<int> (-40, 20), { 280, 150 } });

    // The frequency follows the pointer on the note scale of its own range, the resonance
    // linearly over -24..24 dB.
    EXPECT_NEAR (processor.plain ("LowPassFrequency"), NoteScale::frequencyAt (280.0f / W, { 20.0f, 20000.0f, "" }), 1.0f);
    // y 150 is 24 - 150 / 200 x 48 = -12 dB.
    EXPECT_NEAR (processor.plain ("LowPassResonance"), -12.0f, 0.01f);
    EXPECT_EQ (filter.view.firstHandle.get(), juce::Point<int> (280, 150));
    EXPECT_EQ (values ({ "HighPassFrequency", "HighPassResonance" }), std::vector<float> (before.begin() + 2, before.end()));

    // Flushes the state before undoing. One undo must then restore all four values and leave
    // nothing more to undo.
    processor.flush();
    processor.undoManager.undo();
    EXPECT_EQ (values ({ "LowPassFrequency", "LowPassResonance", "HighPassFrequency", "HighPassResonance" }), before);
    EXPECT_FALSE (processor.undoManager.canUndo());
}

TEST_F (DoubleFilterViewTest, EachFilterHasABareSwitchAboveItsLabel)
{
    auto& lowPass = *filter.view.lowPassSwitch;
    auto& highPass = *filter.view.highPassSwitch;
    // The expected bounds below are built from fh, the scaled font's height, and t, the thick line
    // width.
    const float fh = scaledFont().getHeight(), t = thickLineWidth();

    EXPECT_EQ (lowPass.lookAndFeel.onText, "LP");
    EXPECT_EQ (lowPass.lookAndFeel.offText, "LP");
    EXPECT_EQ (highPass.lookAndFeel.onText, "HP");
    for (auto* toggle : { &lowPass, &highPass })
    {
        EXPECT_FALSE (toggle->showTitle);
        EXPECT_EQ (toggle->currentTitleHeight, 0.0f);
        EXPECT_FALSE (toggle->padLeft || toggle->padRight || toggle->padTop || toggle->padBottom);
        EXPECT_EQ (toggle->button->getBounds(), toggle->getLocalBounds()) << "the button fills its switch";
    }

    // The high-pass switch sits at (t, t), 2.5 fh by fh, with its label below at 5 fh by 2 fh. The
    // low-pass switch and label mirror these in the top-right corner.
    EXPECT_EQ (highPass.getBounds(), juce::Rectangle<int> ((int) t, (int) t, (int) (2.5f * fh), (int) fh));
    EXPECT_EQ (filter.view.secondLabel.getBounds(), juce::Rectangle<int> ((int) t, (int) (t + fh), (int) (5 * fh), (int) (2 * fh)));
    EXPECT_EQ (lowPass.getBounds(), juce::Rectangle<int> ((int) (W - 2.5f * fh - t), (int) t, (int) (2.5f * fh), (int) fh));
    EXPECT_EQ (filter.view.firstLabel.getBounds(), juce::Rectangle<int> ((int) (W - 5 * fh - t), (int) (t + fh), (int) (5 * fh), (int) (2 * fh)));

    // A filter set without an on/off parameter gets no switch; its label takes the corner.
    DoubleFilterView bare ({ processor.descriptor ("LowPassFrequency"), processor.descriptor ("LowPassResonance") },
                           { processor.descriptor ("HighPassFrequency"), processor.descriptor ("HighPassResonance") });
    // Each set has only two descriptors, with no on/off and no gain, so there are no switches and
    // no gain range.
    bare.setSize (W, H);
    EXPECT_EQ (bare.lowPassSwitch, nullptr);
    EXPECT_EQ (bare.highPassSwitch, nullptr);
    EXPECT_EQ (bare.secondLabel.getPosition(), juce::Point<int> ((int) t, (int) t));
    EXPECT_EQ (bare.ranges[DoubleFilterView::firstGain], nullptr);
}

TEST_F (DoubleFilterViewTest, ClickingASwitchTurnsItsFilterOffAndDragsNothing)
{
    SKIP_WITHOUT_DISPLAY();
    editortest::DesktopWindow window (filter.view);
    auto& highPass = *filter.view.highPassSwitch;
    const auto before = beforeGesture ({ "HighPassOn" });
    const auto others = values ({ "LowPassFrequency", "LowPassResonance", "HighPassFrequency", "HighPassResonance" });

    // A real click on the switch's button, not on the curve area.
    window.clickCentre (*highPass.button);

    EXPECT_EQ (processor.plain ("HighPassOn"), 0.0f);
    EXPECT_FALSE (filter.view.secondEnabled.load());
    EXPECT_FALSE (filter.view.dragging);
    EXPECT_EQ (values ({ "LowPassFrequency", "LowPassResonance", "HighPassFrequency", "HighPassResonance" }), others);
    // The switch button shows the new toggle state only after the owner's refresh reaches it.
    filter.refresh();
    EXPECT_FALSE (highPass.button->getToggleState());
    // Rendering rebuilds the handle paths, so the empty-path check follows it.
    editortest::render (filter.view);
    EXPECT_TRUE (filter.view.secondHandlePath.isEmpty());
    expectOneUndoableGesture ({ "HighPassOn" }, before);
}
