// Views refreshed and painted on the message thread while their parameters, filter settings and
// live values change on another thread, as host automation and the engine change them. Built into
// a binary of its own so that the ThreadSanitizer pass runs it.

#include "EditorTestSupport.h"
#include "ViewTestSupport.h"

#include "engine/parameters/NoteFrequency.h"
#include "ui/views/CurveSequencerStep.h"
#include "ui/views/FilterView.h"
#include "ui/views/PeakMeterView.h"
#include "ui/views/SimpleCurveView.h"
#include "ui/views/XYMidiView.h"

#include <atomic>
#include <chrono>
#include <random>
#include <thread>

using namespace viewtest;

namespace
{
// The message-thread loop and the automation thread both run for this long.
constexpr auto stressTime = std::chrono::milliseconds (1500);
} // namespace

TEST (ViewStress, ViewsRefreshWhileAnotherThreadMovesTheirValues)
{
    editortest::setDesignMetrics();
    ViewTestProcessor processor;

    BoundPad<FilterView> filter (processor, "FilterCutoff", "FilterResonance", 260, 140);
    // The filter view reads these live values through the pointers below while the automation
    // thread writes them.
    std::atomic<float> liveCutoff { 60.0f }, liveResonance { 0.0f };
    filter.view.setLiveValues (&liveCutoff, &liveResonance);

    BoundPad<XYMidiView> pad (processor, "PadX", "PadY", 160, 120);

    // The meter reads both levels through this array. twoBars makes it show each one.
    std::atomic<float> levels[2] = { 0.0f, 0.0f };
    PeakMeterView meter;
    meter.twoBars = true;
    meter.values = levels;
    meter.setSize (30, 120);

    // The descriptors are passed by address, so they must outlive the step. The value spans 0 to 1
    // as a plain value; the shape spans 0 to 4 as an integer.
    Parameter valueDescriptor (0, "Step0Value", ::ParameterSpec (0.0f, 1.0f, unitPlain), 0.5f, 0);
    Parameter shapeDescriptor (1, "Step0Shape", ::ParameterSpec (0.0f, 4.0f, unitInteger), 0.0f, 0);
    CurveSequencerStep step (0, &valueDescriptor, &shapeDescriptor);
    step.attach (processor.state);
    step.setSize (40, 160);

    SimpleCurveView curve;
    curve.parameter = processor.parameter ("Bend");
    curve.setSize (100, 100);

    std::atomic<bool> running { true };
    std::thread automation ([&] {
        std::mt19937 random (7);
        std::uniform_real_distribution<float> unit (0.0f, 1.0f);
        // Each pass writes random values across each bound parameter's span. It also cycles the
        // filter through types 0 to 3 and one or two sections, and alternates the curve between
        // bipolar and not.
        for (int i = 0; running.load(); ++i)
        {
            processor.set ("FilterCutoff", 20.0f + 19980.0f * unit (random));
            processor.set ("FilterResonance", -24.0f + 48.0f * unit (random));
            filter.view.setFilterType (i % 4);
            filter.view.setSectionCount (1 + i % 2);
            filter.view.markDirty();
            liveCutoff = 40.0f + 80.0f * unit (random);
            liveResonance = -24.0f + 48.0f * unit (random);

            processor.set ("PadX", 10.0f * unit (random));
            processor.set ("PadY", -1.0f + 2.0f * unit (random));
            pad.view.setHold (i % 3 != 0); // switching hold off writes the rest position from here

            levels[0] = 100.0f * unit (random);
            levels[1] = 100.0f * unit (random);

            processor.set ("Step0Value", unit (random));
            processor.set ("Step0Shape", 4.0f * unit (random));

            processor.set ("Bend", -1.0f + 2.0f * unit (random));
            // The dirty flag is raised after the fields change, so the message thread repaints
            // with the new values.
            curve.bipolar = i % 2 == 0;
            curve.dirty = true;
        }
    });

    int frames = 0;
    const auto end = std::chrono::steady_clock::now() + stressTime;
    while (std::chrono::steady_clock::now() < end)
    {
        // repaintIfDirty, and the exchange calls below, take a flag and clear it in one step. A
        // flag raised after the exchange survives until the next frame.
        filter.view.repaintIfDirty();
        pad.view.repaintIfDirty();
        if (step.dirty.exchange (false))
            step.repaint();
        if (curve.dirty.exchange (false))
            curve.repaint();
        for (juce::Component* c : std::initializer_list<juce::Component*> { &filter.view, &pad.view, &meter, &step, &curve })
            editortest::render (*c);
        processor.state.copyState(); // the state's flush, as its timer makes it
        ++frames;
    }
    // The flag is cleared first so the loop ends, then join waits for the thread before the final
    // checks read the values.
    running = false;
    automation.join();
    // The test requires at least ten frames in 1.5 s, which shows the message-thread loop actually
    // ran.
    EXPECT_GT (frames, 10);

    // Once the values rest, the next refresh draws exactly them.
    processor.set ("FilterCutoff", 1234.0f);
    processor.set ("FilterResonance", 5.0f);
    filter.view.repaintIfDirty();
    editortest::render (filter.view);
    EXPECT_EQ (filter.view.label->getText(), FilterView::labelText (1234.0f, 5.0f));
    // The pad's x is PadX divided by 10, the span the automation wrote across.
    EXPECT_FLOAT_EQ (pad.view.x.load(), processor.plain ("PadX") / 10.0f);
    EXPECT_FLOAT_EQ (step.value.load(), processor.plain ("Step0Value"));
}
