// The instrument's editor opened and closed, its keys and wheels played and its timer ticking on
// the message thread, while the audio thread renders host notes, bends, modulation and panics
// (which the processor reports to the keyboard strip) and automates the filter type and the
// double filter (which the editor's listener hands to the filter pad). Labelled "stress": CI
// runs it under ThreadSanitizer too. No report, no JUCE assertion, nothing left sounding, and
// once the threads stop the next tick shows what they left.

#include "processor/NimboProcessor.h"

#include "engine/kernel/MidiKernel.h"
#include "engine/parameters/NimboParameterList.h"
#include "juce/TemporaryHome.h"
#include "ui/controls/FilterContainer.h"
#include "ui/editor/NimboEditor.h"
#include "ui/graphics/EditorMetrics.h"

#include <gtest/gtest.h>

#include <atomic>
#include <chrono>
#include <random>
#include <thread>

TEST (EditorThreadsStress, TheKeyboardStripAndFilterPadFollowTheAudioThreadWhileEditorsComeAndGo)
{
    using namespace ParameterIndex;
    TemporaryHome home;
    EditorMetrics::shared().computeFor (540.0f, 3, true);
    NimboProcessor processor;
    processor.prepareToPlay (48000.0, 128);
    auto* filterType = processor.parameters.getParameter ("FilterType");
    auto* doubleFilter = processor.parameters.getParameter ("DoubleFilter");

    std::atomic<bool> running { true };
    std::atomic<int> blocks { 0 };
    std::thread audio ([&] {
        std::mt19937 random (11);
        juce::AudioBuffer<float> buffer (2, 128);
        juce::MidiBuffer midi;
        midi.ensureSize (256);
        while (running.load())
        {
            const int n = blocks.fetch_add (1);
            const int note = 36 + (int) (random() % 48);
            midi.clear();
            midi.addEvent (juce::MidiMessage::noteOn (1, note, 0.8f), 0);
            midi.addEvent (juce::MidiMessage::pitchWheel (1, (int) (random() % 16384)), 10);
            midi.addEvent (juce::MidiMessage::controllerEvent (1, 1, (int) (random() % 128)), 20);
            midi.addEvent (juce::MidiMessage::noteOff (1, note), 64);
            if (n % 17 == 0)
                midi.addEvent (juce::MidiMessage::allNotesOff (1), 100);
            filterType->setValueNotifyingHost (filterType->convertTo0to1 ((float) (n % 4)));
            doubleFilter->setValueNotifyingHost ((float) ((n / 4) % 2));
            processor.processBlock (buffer, midi);
        }
    });

    const auto end = std::chrono::steady_clock::now() + std::chrono::milliseconds (1500);
    int openings = 0;
    while (std::chrono::steady_clock::now() < end || openings < 3)
    {
        NimboEditor editor (processor);
        ++openings;
        for (int tick = 0; tick < 40; ++tick)
        {
            const int note = 48 + tick % 24;
            editor.noteOn (note);
            editor.wheelMoved (tick % 2, (float) (tick % 10) / 9.0f);
            editor.timerCallback();
            editor.noteOff (note);
            std::this_thread::sleep_for (std::chrono::milliseconds (1));
        }
        // A key still held by the mouse when the editor goes: its note ends all the same.
        auto& key = *editor.performanceView->keyboard->keys[60];
        key.mouseDown (juce::MouseEvent (juce::Desktop::getInstance().getMainMouseSource(), {}, juce::ModifierKeys::leftButtonModifier,
                                         1.0f, 0.0f, 0.0f, 0.0f, 0.0f, &key, &key, juce::Time(), {}, juce::Time(), 1, false));
    }

    running = false;
    audio.join();
    EXPECT_GT (blocks.load(), 20);
    EXPECT_GE (openings, 3);

    // What the threads left: nothing held once the host and the keys let their last notes go.
    juce::AudioBuffer<float> buffer (2, 128);
    juce::MidiBuffer midi;
    processor.processBlock (buffer, midi);
    auto& kernel = dynamic_cast<MidiKernel&> (processor.getKernel());
    EXPECT_EQ (kernel.notes.notes.size(), 0u);

    // A new editor follows the processor again: a host note and the filter settings.
    NimboEditor editor (processor);
    midi.addEvent (juce::MidiMessage::noteOn (1, 62, 0.8f), 0);
    filterType->setValueNotifyingHost (filterType->convertTo0to1 (2.0f));
    doubleFilter->setValueNotifyingHost (1.0f);
    processor.processBlock (buffer, midi);
    editor.timerCallback();
    EXPECT_TRUE (editor.performanceView->keyboard->keys[62]->pressed.load());
    auto* pad = dynamic_cast<FilterContainer*> (editor.containers.at (FilterCutoff).get());
    ASSERT_NE (pad, nullptr);
    EXPECT_EQ (pad->view->filterType.load(), 2);
    EXPECT_EQ (pad->view->sectionCount.load(), 2);
}

// A host restores states naming two presets on a thread of its own (JUCE's Linux VST3 wrapper
// runs the timers on a thread of its own until the host attaches its event loop), while the
// editor's list refreshes, directory changes and header arrows read the selected preset on the
// message thread.
TEST (EditorThreadsStress, TheBrowserReadsTheSelectedPresetWhileAHostRestoresStates)
{
    TemporaryHome home;
    EditorMetrics::shared().computeFor (540.0f, 3, true);
    NimboProcessor processor;
    processor.prepareToPlay (48000.0, 128);
    auto& presets = processor.getPresetManager();

    std::vector<juce::MemoryBlock> states;
    for (const char* name : { "REESE", "ELECTRICITY" })
    {
        ASSERT_TRUE (presets.selectPresetByName (name, true));
        processor.getStateInformation (states.emplace_back());
    }

    NimboEditor editor (processor);
    std::atomic<bool> running { true };
    std::thread host ([&] {
        for (size_t i = 0; running.load(); ++i)
        {
            processor.setStateInformation (states[i % 2].getData(), (int) states[i % 2].getSize());
            std::this_thread::sleep_for (std::chrono::microseconds (200));
        }
    });

    for (int tick = 0; tick < 100; ++tick)
    {
        editor.refreshPresetList();
        editor.header->directorySelected (presets.directories[(size_t) tick % presets.directories.size()]);
        editor.header->selectNextPreset();
    }
    running = false;
    host.join();
    EXPECT_NE (presets.getSelectedPreset(), nullptr);
}
