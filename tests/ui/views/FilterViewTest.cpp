/*
 * Tests the filter pad. It checks how the pointer maps to cutoff and resonance, the label text,
 * and that the response path is well formed and finite for every type and section count. It also
 * checks the notch depth, that two sections double each level up to the cap, and that the cached
 * paths are rebuilt after live value changes. The pad is a `BoundPad` tying the view to the
 * processor's `FilterCutoff` and `FilterResonance` parameters.
 */
#include "EditorTestSupport.h"
#include "ViewTestSupport.h"

#include "engine/parameters/NoteFrequency.h"
#include "ui/views/FilterView.h"

#include <cmath>

using namespace viewtest;

namespace
{
class FilterViewTest : public editortest::EditorTest
{
protected:
    // Fixture members are constructed before `SetUp` runs, so the pad was first laid out under
    // whatever metrics were current then.
    void SetUp() override
    {
        EditorTest::SetUp();
        view.resized(); // laid out with this test's metrics
    }

    ViewTestProcessor processor;
    BoundPad<FilterView> pad { processor, "FilterCutoff", "FilterResonance", 300, 160 };
    FilterView& view = pad.view;
};

// The response's level in dB at pixel column i (the path starts with (0, H), then one vertex per column).
float decibelsAt (const FilterView& view, const std::vector<juce::Point<float>>& vertices, int column)
{
    const float h = (float) view.getHeight();
    // Maps y linearly so that y = 0 reads +decibelRange, y = h reads -decibelRange and y = h / 2
    // reads 0 dB. The index is shifted by one past the leading (0, H) vertex.
    return vertices[(size_t) column + 1].y * -2.0f * view.decibelRange / h + view.decibelRange;
}
} // namespace

TEST_F (FilterViewTest, PointerMapsCutoffOnTheNoteScaleAndResonanceLinearly)
{
    struct Case
    {
        float x, y, cutoff, resonance, tolerance;
    };
    const float w = (float) view.getWidth(), h = (float) view.getHeight();
    // x runs on a note scale from 20 Hz at the left edge to 20000 Hz at the right, so the middle
    // gives the geometric mean √(20 * 20000) ≈ 632.46 Hz. Resonance runs linearly from -24 dB at
    // the bottom to 24 dB at the top. Points outside the pad clamp to the edge values.
    for (const auto& c : { Case { 0.0f, h, 20.0f, -24.0f, 0.01f }, Case { w, 0.0f, 20000.0f, 24.0f, 0.5f },
                           Case { w / 2.0f, h / 2.0f, 632.46f, 0.0f, 0.5f }, Case { -30.0f, h + 30.0f, 20.0f, -24.0f, 0.01f },
                           Case { w + 30.0f, -30.0f, 20000.0f, 24.0f, 0.5f } })
    {
        SCOPED_TRACE (juce::String (c.x) + ", " + juce::String (c.y));
        // Each drag starts at an arbitrary point and ends on the case's point, so the stored
        // values depend only on where the pointer ends, not on how far it moved.
        drag (view, { w / 3.0f, h / 3.0f }, { { c.x, c.y } });
        EXPECT_NEAR (processor.plain ("FilterCutoff"), c.cutoff, c.tolerance);
        EXPECT_NEAR (processor.plain ("FilterResonance"), c.resonance, 1e-4f);
    }
}

TEST_F (FilterViewTest, LabelShowsTheParameterValues)
{
    editortest::render (view);
    // The label shows the starting values: cutoff in whole hertz, resonance with two decimals.
    EXPECT_EQ (view.label->getText(), "F: 6000Hz / Q: -6.00dB");

    processor.set ("FilterCutoff", 440.4f);
    processor.set ("FilterResonance", 3.456f);
    view.repaintIfDirty();
    editortest::render (view);
    // 440.4 Hz is rounded to 440 and 3.456 dB to 3.46 once `repaintIfDirty` and a redraw have
    // picked up the change.
    EXPECT_EQ (view.label->getText(), "F: 440Hz / Q: 3.46dB");
}

TEST_F (FilterViewTest, EveryTypeAndSectionCountDrawsAFinitePath)
{
    const int w = view.getWidth();
    // The notch centred exactly on a pixel column, as the pad computes that column's frequency.
    const float columnFrequency = view.minFrequency * std::pow (2.0f, (float) (w / 2) / ((float) w / (float) view.octaveCount));

    for (int type = 0; type < 4; ++type)
        for (int sections = 1; sections <= 2; ++sections)
            for (const float cutoff : { columnFrequency, 20.0f, 20000.0f })
                for (const float resonance : { -24.0f, 0.0f, 24.0f })
                {
                    SCOPED_TRACE ("type " + juce::String (type) + ", sections " + juce::String (sections) + ", "
                                  + juce::String (cutoff) + " Hz, " + juce::String (resonance) + " dB");
                    view.setFilterType (type);
                    view.setSectionCount (sections);
                    const auto vertices = verticesOf (view.makeResponsePath (cutoff, resonance));
                    // The path is (0, H), one vertex per column, an extra (w, H / 2) for the three
                    // types other than low-pass, then (w, H). At width 300 that is 302 vertices
                    // for low-pass and 303 for the others.
                    ASSERT_EQ (vertices.size(), (size_t) w + (type != 0 ? 3 : 2));
                    for (const auto& p : vertices)
                        ASSERT_TRUE (std::isfinite (p.x) && std::isfinite (p.y)) << p.x << ", " << p.y;

                    // High-pass, band-pass and notch close through the middle of the right edge,
                    // low-pass straight down from its last column.
                    const auto& closing = vertices[vertices.size() - 2];
                    EXPECT_FLOAT_EQ (closing.x, type != 0 ? (float) w : (float) (w - 1));
                    if (type != 0)
                    {
                        // 80 is half the 160 px pad height.
                        EXPECT_FLOAT_EQ (closing.y, 80.0f);
                    }
                    EXPECT_FLOAT_EQ (vertices.back().x, (float) w);
                    EXPECT_FLOAT_EQ (vertices.back().y, 160.0f);
                }
}

TEST_F (FilterViewTest, TheNotchCentreIsDrawnBelowTheBottomEdge)
{
    const int w = view.getWidth();
    const int column = w / 2;
    // The pad gives w / octaveCount pixels per octave above minFrequency, so this is the frequency
    // of column w / 2. Centring the notch there puts its deepest point exactly on a vertex.
    const float centre = view.minFrequency * std::pow (2.0f, (float) column / ((float) w / (float) view.octaveCount));
    view.setFilterType (3);
    const auto vertices = verticesOf (view.makeResponsePath (centre, 0.0f));
    // At the notch centre the vertex lies below the bottom edge, while column 0, far from it,
    // reads about 0 dB.
    EXPECT_GT (vertices[(size_t) column + 1].y, (float) view.getHeight());
    EXPECT_NEAR (decibelsAt (view, vertices, 0), 0.0f, 0.1f); // far from the notch: flat
}

TEST_F (FilterViewTest, TwoSectionsDoubleEveryLevelBeforeTheCap)
{
    for (int type = 0; type < 4; ++type)
    {
        SCOPED_TRACE ("type " + juce::String (type));
        view.setFilterType (type);
        view.setSectionCount (1);
        const auto one = verticesOf (view.makeResponsePath (1000.0f, 18.0f));
        view.setSectionCount (2);
        const auto two = verticesOf (view.makeResponsePath (1000.0f, 18.0f));

        bool capped = false;
        for (int i = 0; i < view.getWidth(); ++i)
        {
            const float single = decibelsAt (view, one, i);
            if (single < -view.decibelRange) // below the drawn range: floored, not doubled
                continue;
            capped = capped || 2.0f * single > 24.0f;
            // With two sections every column in the drawn range reads twice the single-section
            // level, limited to 24 dB. The low-pass and high-pass cases at 18 dB must actually
            // reach that limit.
            EXPECT_NEAR (decibelsAt (view, two, i), std::min (2.0f * single, 24.0f), 0.01f) << "column " << i;
        }
        if (type <= 1)
        {
            EXPECT_TRUE (capped) << "a resonant low-pass or high-pass peaks above the cap when doubled";
        }
    }
}

TEST_F (FilterViewTest, ALiveValueChangeAloneRebuildsTheCurves)
{
    // The live values are held as notes, as `frequencyToNote` converts them. They start at the
    // same 6000 Hz and -6 dB the label showed, so the first pass finds no live change.
    std::atomic<float> liveCutoff { frequencyToNote (6000.0f) }, liveResonance { -6.0f };
    view.setLiveValues (&liveCutoff, &liveResonance);
    view.repaintIfDirty();
    editortest::render (view);
    ASSERT_FALSE (view.responsePath.isEmpty());

    view.repaintIfDirty();
    EXPECT_FALSE (view.responsePath.isEmpty()) << "nothing moved: the cached curves stay";

    // Only a changed live cutoff empties both cached paths and records the new note in
    // `lastLiveX`. The next render rebuilds the live curve.
    liveCutoff = frequencyToNote (500.0f);
    view.repaintIfDirty();
    EXPECT_TRUE (view.responsePath.isEmpty());
    EXPECT_TRUE (view.livePath.isEmpty());
    EXPECT_FLOAT_EQ (view.lastLiveX, frequencyToNote (500.0f));
    editortest::render (view);
    EXPECT_FALSE (view.livePath.isEmpty());
}

TEST_F (FilterViewTest, APressOnTheLabelStripStartsNoGesture)
{
    editortest::render (view);
    const auto strip = view.label->getBounds();
    ASSERT_GT (strip.getHeight(), 0);
    // The label strip starts a third of the scaled font's height below the top.
    EXPECT_EQ (strip.getY(), (int) (scaledFont().getHeight() / 3.0f));

    // JUCE delivers a press to the component under it: the label, which takes it.
    EXPECT_EQ (view.getComponentAt (strip.getCentre()), view.label);
    bool labelTakesClicks = false, childrenTakeClicks = false;
    view.label->getInterceptsMouseClicks (labelTakesClicks, childrenTakeClicks);
    EXPECT_TRUE (labelTakesClicks);
    // One strip height below the strip's centre the press reaches the view itself, so only the
    // strip is shielded from gestures.
    EXPECT_EQ (view.getComponentAt (strip.getCentre().translated (0, strip.getHeight())), &view);
}
