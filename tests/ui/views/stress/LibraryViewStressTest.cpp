// The library views refreshed and painted on the message thread while another thread moves their
// parameters and live values, as host automation and a processor's engine do. Part of the views'
// stress binary, which the ThreadSanitizer pass runs.

#include "library/BoundViews.h"

#include "engine/parameters/NoteFrequency.h"
#include "ui/views/CompressorWindow.h"
#include "ui/views/DoubleCompressorWindow.h"
#include "ui/views/WavetableWindow.h"

#include <chrono>
#include <random>
#include <thread>

using namespace libraryviewtest;

TEST (LibraryViewStress, ViewsRefreshWhileAnotherThreadMovesTheirValues)
{
    editortest::setDesignMetrics();
    LibraryTestProcessor processor;
    auto& live = processor.live;

    BoundDoubleFilter filter (processor, 260, 120);
    filter.view.setLiveValues (&live[0], &live[1], nullptr, &live[2], &live[3], nullptr);
    BoundCrossover crossover (processor, 260, 30);

    CompressorWindow compressor;
    // The compressor takes five consecutive values starting from live[0].
    compressor.setLiveValues (&live[0]); // any five values will do: they only have to move
    compressor.setSize (100, 100);

    DoubleCompressorWindow doubleCompressor;
    doubleCompressor.highParameter = processor.host ("HighThreshold");
    doubleCompressor.lowParameter = processor.host ("LowThreshold");
    doubleCompressor.levelValue = &live[5];
    doubleCompressor.setSize (100, 100);

    // The table has three rows of 400 samples. The automation thread sets rows to 1 + i % 3, which
    // is never more than 3, so the view never reads past this vector.
    std::vector<float> table (3 * 400);
    for (std::size_t i = 0; i < table.size(); ++i)
        table[i] = std::sin ((float) i * 0.05f);
    std::atomic<int> rows { 3 };
    std::atomic<bool> tableChanged { true };
    WavetableWindow wavetable;
    wavetable.table = table.data();
    wavetable.rowCountSource = &rows;
    wavetable.tableChanged = &tableChanged;
    wavetable.positionValue = &live[6];
    wavetable.secondValue = &live[7];
    wavetable.setSize (120, 80);

    // The automation lambda captures by reference. It must be stopped and joined before these
    // locals go out of scope.
    std::atomic<bool> running { true };
    std::thread automation ([&] {
        std::mt19937 random (11);
        std::uniform_real_distribution<float> unit (0.0f, 1.0f);
        // Each pass moves eight host parameters, toggles LowPassOn, and overwrites every live
        // value. live[0] is then replaced with a note derived from a frequency between 20 and 8020
        // Hz.
        for (int i = 0; running.load(); ++i)
        {
            for (const auto* id : { "LowPassFrequency", "LowPassResonance", "HighPassFrequency", "HighPassResonance", "CrossoverLow",
                                    "CrossoverHigh", "HighThreshold", "LowThreshold" })
                processor.host (id)->setValueNotifyingHost (unit (random));
            processor.host ("LowPassOn")->setValueNotifyingHost ((float) (i % 2));
            for (auto& value : live)
                value = unit (random);
            live[0] = frequencyToNote (20.0f + 8000.0f * unit (random));
            rows = 1 + i % 3;
            // Raising the change flag on every pass makes the wavetable reread the table while
            // rows is changing.
            tableChanged = true;
        }
    });

    // For one second, each view is refreshed and then rendered on this thread, with no pause
    // between frames.
    const auto end = std::chrono::steady_clock::now() + std::chrono::milliseconds (1000);
    while (std::chrono::steady_clock::now() < end)
    {
        filter.view.refresh();
        crossover.view.repaintIfDirty();
        compressor.refresh();
        doubleCompressor.refresh();
        wavetable.refresh();
        // Rendering right after each refresh makes painting overlap the writes coming from the
        // other thread.
        for (juce::Component* view : std::initializer_list<juce::Component*> { &filter.view, &crossover.view, &compressor, &doubleCompressor, &wavetable })
            editortest::render (*view);
    }

    // The flag ends the automation loop, and join waits for it to finish before the processor and
    // views are destroyed.
    running = false;
    automation.join();
}
