/*
 * Tests the animated views. It checks that the curve display drifts on its own timer, freezes when
 * clicked and resumes without counting the paused time. It checks the wing's fill colour and that
 * wing pairs mirror each other. It also checks that the background's perspective projection stays
 * finite, and the grain window's shape over a grain's life.
 */
#include "EditorTestSupport.h"
#include "ViewTestSupport.h"
#include "juce/MessageLoop.h"

#include "ui/graphics/Palette.h"
#include "ui/views/GrainsComponent.h"
#include "ui/views/MultiCurvesComponent.h"
#include "ui/views/PlovexaViewBackground.h"
#include "ui/views/QuintelWing.h"

#include <cmath>

namespace
{
class AnimatedDisplayTest : public editortest::EditorTest
{
};

// The curves, noting when each frame is worked out, on the clock the drift reads.
class TimedCurves : public MultiCurvesComponent
{
public:
    // Records when each frame's curves were worked out, on the same millisecond clock the drift
    // reads, so the test can bound how much the drift grew after resuming.
    void update() override
    {
        MultiCurvesComponent::update();
        lastUpdate = juce::Time::currentTimeMillis();
    }

    juce::int64 lastUpdate = 0;
};
} // namespace

// The drift counts the time between frames: after a pause of at least 150 ms, it grows by no more
// than the time since the last frame worked out while paused, however late a busy machine serves
// the frames.
TEST_F (AnimatedDisplayTest, CurvesDriftUntilClickedAndResumeWithoutAJump)
{
    TimedCurves curves;
    curves.setSize (200, 80);
    // Waits on the message loop until the frame counter has moved on by `frames` from its value at
    // the call, so each check sees frames that really ran afterwards.
    const auto framesAfter = [&curves] (int frames) {
        const int start = curves.getFrameCounter();
        return runMessageLoopUntil ([&] { return curves.getFrameCounter() >= start + frames; });
    };
    EXPECT_TRUE (framesAfter (2)) << "runs on its own timer";
    EXPECT_GT (curves.elapsed, 0.0f);

    // The first press pauses the drift. Frames keep arriving while paused, yet neither `elapsed`
    // nor the curve built from it may change.
    curves.mouseDown (viewtest::mouseAt (curves, 10.0f, 10.0f));
    const float pausedAt = curves.elapsed;
    const auto frozen = curves.makeCurve (0, 0);
    runMessageLoop (150);
    EXPECT_TRUE (framesAfter (2));
    EXPECT_EQ (curves.elapsed, pausedAt);
    EXPECT_EQ (curves.makeCurve (0, 0), frozen);

    curves.mouseDown (viewtest::mouseAt (curves, 10.0f, 10.0f));
    // Taken right after the second press resumes the drift and before any new frame, this is the
    // time of the last frame worked out while paused. The growth since the pause must fit within
    // the frames that followed it.
    const auto lastPausedFrame = curves.lastUpdate;
    EXPECT_TRUE (framesAfter (2));
    EXPECT_GT (curves.elapsed, pausedAt);
    EXPECT_LE (curves.elapsed - pausedAt, (float) (curves.lastUpdate - lastPausedFrame)) << "the paused time is not counted";
}

TEST_F (AnimatedDisplayTest, WingShadeFollowsItsValueAndPairsAreMirrored)
{
    QuintelWing wing;
    EXPECT_EQ (wing.fillColour(), Palette::accent) << "value 0 keeps the base colour";
    wing.alternateColour = true;
    EXPECT_EQ (wing.fillColour(), Palette::green);
    wing.value = juce::MathConstants<float>::pi * juce::MathConstants<float>::pi;
    EXPECT_EQ (wing.fillColour(), Palette::green.darker (2.0f)) << "a third of each channel at sqrt (value) = pi";
    // Wing 2 with value 0 shows white even with `alternateColour` still set, unlike wing 0, which
    // took the alternate green.
    wing.wingIndex = 2;
    wing.value = 0.0f;
    EXPECT_EQ (wing.fillColour(), juce::Colours::white);

    // Wings 0 and 1, then 2 and 3, are compared as pairs. In each pair the even wing's outline is
    // the odd one's reflected across the 300 wide area: same width and top, left edge at 300 minus
    // the other's right edge.
    for (const int index : { 0, 2 })
    {
        QuintelWing mirrored, plain;
        mirrored.wingIndex = index;
        plain.wingIndex = index + 1;
        const auto a = mirrored.makeOutline (300.0f, 200.0f).getBounds();
        const auto b = plain.makeOutline (300.0f, 200.0f).getBounds();
        EXPECT_NEAR (a.getX(), 300.0f - b.getRight(), 1e-3f) << "wing " << index;
        EXPECT_NEAR (a.getWidth(), b.getWidth(), 1e-3f);
        EXPECT_NEAR (a.getY(), b.getY(), 1e-3f);
    }
}

TEST_F (AnimatedDisplayTest, PerspectiveKeepsEveryPointFinite)
{
    // Depth 1 maps x and y from -1..1 onto the area with y upward: (0, 0) lands on the centre
    // (100, 50) and (1, 1) on the top-right corner (200, 0).
    EXPECT_EQ (PlovexaViewBackground::perspectiveProject (0.0f, 0.0f, 1.0f, 200.0f, 100.0f), juce::Point<float> (100.0f, 50.0f));
    EXPECT_EQ (PlovexaViewBackground::perspectiveProject (1.0f, 1.0f, 1.0f, 200.0f, 100.0f), juce::Point<float> (200.0f, 0.0f));
    // At depth 0 every point gives the off-area point (-1, -1) instead of dividing by zero.
    EXPECT_EQ (PlovexaViewBackground::perspectiveProject (0.0f, 0.0f, 0.0f, 200.0f, 100.0f), juce::Point<float> (-1.0f, -1.0f));
    EXPECT_EQ (PlovexaViewBackground::perspectiveProject (3.0f, -4.0f, 0.0f, 200.0f, 100.0f), juce::Point<float> (-1.0f, -1.0f));

    GrainsComponent::Grain grain;
    grain.length = 2000.0f;
    grain.fade = 0.0f; // a window of half the life on either side
    // With no fade the window rises from -1 at birth through 0 at a quarter of the life to 1 at
    // half, and is back at -1 at the end.
    for (const auto& [progress, shape] : { std::pair { 0.0f, -1.0f }, { 0.25f, 0.0f }, { 0.5f, 1.0f }, { 1.0f, -1.0f } })
    {
        grain.progress = progress;
        EXPECT_NEAR (GrainsComponent::grainShape (grain), shape, 1e-5f) << "progress " << progress;
    }
}
