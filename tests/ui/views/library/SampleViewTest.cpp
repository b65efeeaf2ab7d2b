#include "LibraryViewTestSupport.h"
#include "RealMouse.h"

#include "ui/views/SampleView.h"

#include <cmath>

using namespace libraryviewtest;

namespace
{
constexpr int W = 600, H = 300;

// The owner's side of the cursors: every move writes its parameter as a percentage.
struct CursorParameters : SampleControlViewDelegate
{
    explicit CursorParameters (LibraryTestProcessor& p) : processor (p) {}
    void firstCursorMoved (float position) override { write ("SampleStart", position); }
    void secondCursorMoved (float position) override { write ("SampleEnd", position); }
    void thirdCursorMoved (float position) override { write ("LoopStart", position); }

    void write (const char* id, float position)
    {
        moves.push_back (position);
        processor.set (id, position * 100.0f);
    }

    LibraryTestProcessor& processor;
    std::vector<float> moves;
};

// The ramp 0, 1, 2, ... n - 1: a point's value says which sample it shows.
std::vector<float> ramp (int n)
{
    std::vector<float> samples ((std::size_t) n);
    for (int i = 0; i < n; ++i)
        samples[(std::size_t) i] = (float) i;
    return samples;
}

class SampleViewTest : public LibraryViewTest
{
protected:
    SampleViewTest()
    {
        view.setSize (W, H);
    }

    void press (float x, float y) { view.mouseDown (editortest::mouseEvent (view, { x, y }, juce::ModifierKeys::leftButtonModifier)); }
    void dragTo (float x, float y) { view.mouseDrag (editortest::mouseEvent (view, { x, y }, juce::ModifierKeys::leftButtonModifier)); }

    float zoom() const { return view.contentBounds.getWidth(); }
    float offset() const { return view.contentBounds.getX(); }
    SampleWaveform& waveform (int channel = 0) { return *view.window->waveforms[(std::size_t) channel]; }

    CursorParameters cursors { processor };
    SampleView view { &cursors };
};
} // namespace

TEST_F (SampleViewTest, ADragDownwardsZoomsInWithinOneToTen)
{
    const struct
    {
        std::vector<float> path; // pointer heights as fractions of the view, from the press on
        float zoom;
    } cases[] = {
        { { 0.2f, 0.2f + 1.0f / 3.0f }, 2.0f },                      // one update: 1 + 3 x 1/3
        { { 0.2f, 0.2f + 1.0f / 6.0f, 0.2f + 1.0f / 3.0f }, 2.25f }, // two halves compound: 1.5 x 1.5
        { { 0.5f, 0.2f }, 1.0f },                                    // upwards from 1: stays at 1
        { { 0.0f, 1.0f, 2.0f, 3.0f }, 10.0f },                       // 1, 4, 16: never beyond 10
        { { 0.0f, 1.0f, 0.9f }, 2.8f },                              // 4, then back up a tenth: 4 x (1 - 0.3)
    };

    for (const auto& c : cases)
    {
        view.refresh();
        view.contentBounds = { 0.0f, 0.0f, 1.0f, 1.0f };
        view.updateVisibleRange();
        press (W / 2.0f, c.path[0] * H);
        for (std::size_t i = 1; i < c.path.size(); ++i)
        {
            dragTo (W / 2.0f, c.path[i] * H);
            EXPECT_GE (zoom(), 1.0f);
            EXPECT_LE (zoom(), 10.0f);
        }
        EXPECT_NEAR (zoom(), c.zoom, 2e-2f) << "path of " << c.path.size() << " heights";
    }
}

TEST_F (SampleViewTest, TheContentUnderThePointerStaysUnderItAndTheRangeFollows)
{
    // At zoom 1 the content cannot move sideways.
    press (300.0f, 30.0f);
    dragTo (500.0f, 30.0f);
    EXPECT_EQ (offset(), 0.0f);
    EXPECT_EQ (waveform().visibleStart, 0.0f);
    EXPECT_EQ (waveform().visibleEnd, 1.0f);

    // Zooming to 2 about a point a quarter of the way in keeps that point under the pointer.
    press (150.0f, 30.0f);
    dragTo (150.0f, 130.0f);
    EXPECT_NEAR (zoom(), 2.0f, 1e-4f);
    EXPECT_NEAR (offset() + 0.25f * zoom(), 0.25f, 1e-4f);
    EXPECT_NEAR (view.window->controls->anchor, 0.25f, 1e-4f);
    EXPECT_EQ (view.window->getBounds(), juce::Rectangle<int> ((int) (W * offset()), 0, (int) (W * zoom()), H));

    // The waveforms show -offset / zoom to (1 - offset) / zoom of the sample.
    EXPECT_NEAR (waveform().visibleStart, -offset() / zoom(), 1e-6f);
    EXPECT_NEAR (waveform().visibleEnd, (1.0f - offset()) / zoom(), 1e-6f);
    EXPECT_NEAR (waveform().visibleStart, 0.125f, 1e-4f);
    EXPECT_NEAR (waveform().visibleEnd, 0.625f, 1e-4f);

    // Sideways travel pans, but never past either end of the sample.
    dragTo (450.0f, 130.0f);
    EXPECT_NEAR (offset(), 0.0f, 1e-4f);
    dragTo (0.0f, 130.0f);
    EXPECT_NEAR (offset(), -0.75f, 1e-4f);
    dragTo (-600.0f, 130.0f);
    EXPECT_NEAR (offset(), -1.0f, 1e-4f);
    EXPECT_NEAR (waveform().visibleEnd, 1.0f, 1e-4f);

    // While zooming the anchor line shows; the owner's reset brings the whole sample back.
    EXPECT_TRUE (view.window->controls->zooming);
    view.zoomResetPending = true;
    view.refresh();
    EXPECT_FALSE (view.zoomResetPending);
    EXPECT_EQ (zoom(), 1.0f);
    EXPECT_EQ (waveform().visibleStart, 0.0f);
}

TEST_F (SampleViewTest, ThePointsShowTheLargestAndSmallestSamplesOrOneLine)
{
    auto& w = waveform();
    auto samples = ramp (8000);
    w.setSampleData (samples.data(), samples.size());

    // Ten samples per point: each point spans its ten.
    w.updatePoints();
    EXPECT_FALSE (w.singleLine);
    EXPECT_EQ (w.maxima[0], 9.0f);
    EXPECT_EQ (w.minima[0], 0.0f);
    EXPECT_EQ (w.maxima[799], 7999.0f);
    EXPECT_EQ (w.minima[799], 7990.0f);

    // Backwards, the first point shows the last samples, the last point the first ones.
    w.reversed = true;
    w.updatePoints();
    EXPECT_EQ (w.positions[0], 7999.0f);
    EXPECT_EQ (w.maxima[0], 7999.0f);
    EXPECT_EQ (w.minima[0], 7990.0f);
    EXPECT_EQ (w.maxima[799], 9.0f);
    EXPECT_EQ (w.minima[799], 0.0f);

    // Fewer than two samples per point: one line through interpolated values, not filled.
    w.reversed = false;
    w.visibleStart = 0.5f;
    w.visibleEnd = 0.6f; // 800 samples over 800 points
    w.updatePoints();
    EXPECT_TRUE (w.singleLine);
    EXPECT_NEAR (w.maxima[0], 4000.0f, 1e-2f);
    EXPECT_NEAR (w.maxima[10], 4010.0f, 1e-2f);
    w.reversed = true;
    w.updatePoints();
    EXPECT_NEAR (w.maxima[0], 3999.0f, 1e-2f);
    EXPECT_NEAR (w.maxima[799], 3200.0f, 1e-2f);

    samples = std::vector<float> (1000, 0.5f);
    w.setSampleData (samples.data(), samples.size());
    w.visibleStart = 0.0f;
    w.visibleEnd = 1.0f;
    w.updatePoints();
    w.needsRebuild = true;
    editortest::render (w);
    EXPECT_TRUE (w.singleLine);
    int subPaths = 0, closes = 0;
    for (juce::Path::Iterator i (w.outline); i.next();)
    {
        subPaths += i.elementType == juce::Path::Iterator::startNewSubPath;
        closes += i.elementType == juce::Path::Iterator::closePath;
    }
    EXPECT_EQ (subPaths, 1);
    EXPECT_EQ (closes, 0);
    // A lane of 150 pixels: 0.5 lies halfway between its middle and its top.
    EXPECT_NEAR (w.outline.getBounds().getY(), 37.5f, 1.0f);
}

TEST_F (SampleViewTest, AWindowOutsideTheSampleReadsZero)
{
    auto& w = waveform();
    auto samples = ramp (4000);
    for (auto& s : samples)
        s += 1.0f; // never 0 inside the sample
    w.setSampleData (samples.data(), samples.size());
    w.visibleStart = 0.75f;
    w.visibleEnd = 1.75f; // past the end: the last quarter of the points lie outside
    w.updatePoints();
    EXPECT_EQ (w.maxima[100], 3000.0f + 5.0f * 100.0f + 4.0f + 1.0f);
    EXPECT_EQ (w.maxima[700], 0.0f);
    EXPECT_EQ (w.minima[700], 0.0f);

    // No data: nothing is computed or drawn.
    SampleWaveform empty;
    empty.setSize (100, 50);
    empty.updatePoints();
    editortest::render (empty);
    EXPECT_TRUE (empty.outline.isEmpty());
}

TEST_F (SampleViewTest, CursorsAndRegion)
{
    auto& controls = *view.window->controls;
    view.setFirstCursorPosition (0.2f);
    view.setSecondCursorPosition (0.7f);
    view.setThirdCursorPosition (0.4f);
    const int cw = (int) (lineWidth() * 7.0f);
    EXPECT_EQ (controls.cursors[0]->getBounds(), juce::Rectangle<int> (120, 0, cw, H));
    EXPECT_EQ (controls.cursors[1]->getBounds(), juce::Rectangle<int> ((int) (420 - lineWidth() * 7.0f), 0, cw, H));
    EXPECT_EQ (waveform (1).regionStart, 0.2f);
    EXPECT_EQ (waveform (1).regionEnd, 0.7f);
    EXPECT_TRUE (waveform (1).needsRepaint);
    view.refresh();
    EXPECT_FALSE (waveform (1).needsRepaint);

    // The first cursor lies on top of the others.
    EXPECT_EQ (controls.getIndexOfChildComponent (controls.cursors[0].get()), 2);

    // One channel shown: its lane takes the whole height.
    view.window->setVisibleChannelCount (1);
    view.window->setLayoutDirty (true);
    view.refresh();
    EXPECT_FALSE (waveform (1).isVisible());
    EXPECT_EQ (waveform (0).getHeight(), H);
}

TEST_F (SampleViewTest, TheLoopFadeIsATriangleAtFullFade)
{
    auto& controls = *view.window->controls;
    view.setThirdCursorPosition (0.2f);
    view.setSecondCursorPosition (0.8f);
    const auto fade = editortest::over (juce::Colour (0x3300b8f8), Palette::background);

    auto image = editortest::render (controls, 1.0f);
    EXPECT_TRUE (editortest::pixelNear (image, 300, 150, Palette::background, 2)) << "no fade until it is shown";

    controls.setShowLoopFade (true);
    controls.setLoopFade (1.0f);
    image = editortest::render (controls, 1.0f);
    EXPECT_TRUE (editortest::pixelNear (image, 300, 2, fade, 3)) << "the apex, midway between the cursors";
    EXPECT_TRUE (editortest::pixelNear (image, 200, 2, Palette::background, 3));
    EXPECT_TRUE (editortest::pixelNear (image, 200, 297, fade, 3));

    controls.setLoopFade (0.0f); // no fade: the whole span
    image = editortest::render (controls, 1.0f);
    EXPECT_TRUE (editortest::pixelNear (image, 200, 2, fade, 3));
}

TEST_F (SampleViewTest, FilesDraggedOntoTheViewAreRefused)
{
    EXPECT_EQ (view.supportedFileWildcard(), "*.wav,*.bwf,*.aiff,*.aif,*.flac,*.ogg");

    // A real audio file, which the formats could read.
    const auto file = juce::File::createTempFile (".wav");
    {
        juce::WavAudioFormat wav;
        std::unique_ptr<juce::AudioFormatWriter> writer (wav.createWriterFor (new juce::FileOutputStream (file), 44100.0, 1, 16, {}, 0));
        ASSERT_NE (writer, nullptr);
        juce::AudioBuffer<float> silence (1, 441);
        silence.clear();
        writer->writeFromAudioSampleBuffer (silence, 0, 441);
    }
    const juce::StringArray files { file.getFullPathName() };

    EXPECT_FALSE (view.isInterestedInFileDrag (files));
    EXPECT_FALSE (view.dragHighlight);

    // With a delegate (none in this instrument), it is asked with a reader of the file.
    struct Taker : SampleDropDelegate
    {
        bool isInterestedInReader (juce::AudioFormatReader* reader) override { return reader != nullptr && reader->lengthInSamples == 441; }
        void readerDropped (juce::AudioFormatReader* reader) override { dropped = reader->lengthInSamples; }
        juce::int64 dropped = 0;
    } taker;
    view.setDropDelegate (&taker);
    EXPECT_TRUE (view.isInterestedInFileDrag (files));
    view.fileDragEnter (files, 10, 10);
    EXPECT_TRUE (view.dragHighlight);
    view.filesDropped (files, 10, 10);
    EXPECT_EQ (taker.dropped, 441);
    EXPECT_FALSE (view.dragHighlight);
    file.deleteFile();
}

TEST_F (SampleViewTest, GesturesThroughTheWindow)
{
    SKIP_WITHOUT_DISPLAY();
    view.setFirstCursorPosition (0.2f);
    view.setSecondCursorPosition (0.7f);
    editortest::DesktopWindow window (view);
    auto& first = *view.window->controls->cursors[0];

    // A cursor dragged beyond the left edge stops at 0, beyond the right edge at 1; the owner
    // writes each move.
    dragThrough (window, first, { { 2, 100 }, { -50, 100 }, { -400, 100 } });
    EXPECT_EQ (first.position, 0.0f);
    EXPECT_EQ (processor.plain ("SampleStart"), 0.0f);
    EXPECT_FALSE (first.pressed);
    dragThrough (window, first, { { 2, 100 }, { 700, 100 } });
    EXPECT_EQ (first.position, 1.0f);
    EXPECT_EQ (cursors.moves.back(), 1.0f);

    // A press beside the cursors zooms; the pointer comes back to the height of the press.
    const auto pressAt = juce::Point<int> (300, 60);
    dragThrough (window, view, { pressAt, { 300, 160 } });
    EXPECT_NEAR (zoom(), 2.0f, 1e-2f);
    EXPECT_FALSE (view.window->controls->zooming);
    EXPECT_NEAR (juce::Desktop::getMousePosition().y, view.localPointToGlobal (pressAt).y, 1);
}
