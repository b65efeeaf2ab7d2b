// The processor in-process under concurrent use, as hosts drive it: the audio thread renders and
// applies automation (the VST3 wrapper delivers it there), a second thread moves every host
// parameter, and the message thread serves the timers, reads live values as an editor does and
// randomises and undoes. The host saves and restores good and broken chunks either on the
// message thread or on a thread of its own (as a Linux host does before it attaches its event
// loop to JUCE's wrapper). Built into a binary of its own so that the ThreadSanitizer pass can run
// it alone.

#include "processor/NimboProcessor.h"
#include "processor/SettingsStore.h"

#include "AllocationCounter.h"
#include "juce/MessageLoop.h"
#include "juce/TemporaryHome.h"
#include "tests/ui/support/ParameterTestProcessor.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <atomic>
#include <chrono>
#include <cmath>
#include <random>
#include <thread>
#include <vector>

namespace
{
using SteadyClock = std::chrono::steady_clock;

constexpr auto stressTime = std::chrono::milliseconds (2000);

juce::MemoryBlock stateOf (juce::AudioProcessor& p)
{
    juce::MemoryBlock block;
    p.getStateInformation (block);
    return block;
}

std::vector<juce::RangedAudioParameter*> hostParameters (juce::AudioProcessor& p)
{
    std::vector<juce::RangedAudioParameter*> result;
    for (auto* parameter : p.getParameters())
        if (auto* ranged = dynamic_cast<juce::RangedAudioParameter*> (parameter))
            result.push_back (ranged);
    return result;
}
} // namespace

TEST (ProcessorStress, RendersWhileParametersAndStateChangeOnOtherThreads)
{
    for (const bool stateOnItsOwnThread : { false, true })
    {
        SCOPED_TRACE (stateOnItsOwnThread ? "host state on a thread of its own" : "host state on the message thread");
        TemporaryHome home;
        NimboProcessor processor;
        processor.setRateAndBufferSizeDetails (48000.0, 256);
        processor.prepareToPlay (48000.0, 256);
        const auto parameters = hostParameters (processor);
        ASSERT_EQ (parameters.size(), 75u);

        // The chunks the host restores: the first state, randomised ones, and broken ones.
        std::vector<juce::MemoryBlock> chunks { stateOf (processor) };
        for (int i = 0; i < 3; ++i)
        {
            processor.randomise();
            chunks.push_back (stateOf (processor));
        }
        const auto good = chunks.back();
        chunks.push_back (juce::MemoryBlock (good.getData(), good.getSize() / 2));
        chunks.push_back (juce::MemoryBlock (good.getData(), 9));
        const char garbage[] = "VC2!\x10\0\0\0not binary xml at all";
        chunks.push_back (juce::MemoryBlock (garbage, sizeof (garbage)));

        std::atomic<bool> running { true };
        std::atomic<long> blocks { 0 }, nonFinite { 0 }, allocations { 0 }, hostRounds { 0 };

        std::thread audio ([&] {
            juce::AudioBuffer<float> buffer (2, 256);
            juce::MidiBuffer midi;
            midi.ensureSize (1024);
            std::mt19937 random (1);
            int note = 40;
            while (running.load())
            {
                AllocationCounter counter;
                const int n = 1 + (int) (random() % 256);
                buffer.setSize (2, n, false, false, true);
                midi.clear();
                midi.addEvent (juce::MidiMessage::noteOn (1 + (int) (random() % 16), note, (juce::uint8) (1 + random() % 127)), (int) (random() % (unsigned) n));
                midi.addEvent (juce::MidiMessage::noteOff (1, (note + 50) % 128), (int) (random() % (unsigned) n));
                midi.addEvent (juce::MidiMessage::controllerEvent (1, 1, (int) (random() % 128)), 0);
                note = 30 + (note + 7) % 70;

                // Automation as the VST3 wrapper applies it, on the audio thread.
                auto* automated = parameters[random() % parameters.size()];
                automated->setValueNotifyingHost ((float) (random() % 1001) / 1000.0f);

                processor.processBlock (buffer, midi);
                allocations += (long) counter.count();

                for (int c = 0; c < 2; ++c)
                    for (int i = 0; i < n; ++i)
                        if (! std::isfinite (buffer.getSample (c, i)))
                            ++nonFinite;
                ++blocks;
            }
        });

        std::thread controls ([&] {
            std::mt19937 random (2);
            while (running.load())
            {
                for (auto* p : parameters)
                {
                    p->beginChangeGesture();
                    p->setValueNotifyingHost ((float) (random() % 1001) / 1000.0f);
                    p->endChangeGesture();
                }
                std::this_thread::sleep_for (std::chrono::microseconds (300));
            }
        });

        std::mt19937 hostRandom (3);
        auto hostStateRound = [&] {
            const auto& chunk = chunks[hostRandom() % chunks.size()];
            processor.setStateInformation (chunk.getData(), (int) chunk.getSize());
            const auto saved = stateOf (processor);
            EXPECT_NE (juce::AudioProcessor::getXmlFromBinary (saved.getData(), (int) saved.getSize()), nullptr);
            ++hostRounds;
        };

        std::thread host;
        if (stateOnItsOwnThread)
            host = std::thread ([&] {
                while (running.load())
                {
                    hostStateRound();
                    std::this_thread::sleep_for (std::chrono::milliseconds (2));
                }
            });

        // The message thread.
        auto& kernel = processor.getKernel();
        float editorSink = 0.0f;
        const auto deadline = SteadyClock::now() + stressTime;
        for (long round = 0; SteadyClock::now() < deadline || blocks.load() < 100 || hostRounds.load() < 20; ++round)
        {
            // As when the user preset folder changes: the timer sorts the preset list again.
            processor.getPresetManager().directoryUpdated (nullptr);
            runMessageLoop (3);
            for (int32_t i = 0; i < (int32_t) kernel.getParameterList().size(); ++i)
                if (const auto* live = kernel.getLiveValues (i))
                    editorSink += live[0].load() + (kernel.isModulated (i) ? 1.0f : 0.0f);

            // Saving and deleting a user preset rebuilds the user part of the list while a host
            // may save its state (which names the current preset) on its own thread.
            if (round % 8 == 0)
            {
                auto& presets = processor.getPresetManager();
                EXPECT_TRUE (presets.saveUserPreset ("Stress Take", {})) << presets.lastError;
                // Not through the current preset: a host's restore may have moved it already.
                // Only this thread changes the list itself.
                const auto saved = std::find_if (presets.presets.begin(), presets.presets.end(), [] (const Preset* p) {
                    return p->kind == userFile && p->name == "STRESS TAKE";
                });
                EXPECT_NE (saved, presets.presets.end());
                if (saved != presets.presets.end())
                {
                    EXPECT_TRUE (presets.deleteUserPreset (*saved));
                }
            }

            if (! stateOnItsOwnThread)
            {
                hostStateRound();
                // An editor's randomise and undo; with the editor open, a host restores its
                // state on this thread.
                if (round % 5 == 0)
                    processor.randomise();
                if (round % 10 == 0)
                    processor.undoManager.undo();
            }
        }

        running = false;
        audio.join();
        controls.join();
        if (host.joinable())
            host.join();

        EXPECT_EQ (nonFinite.load(), 0);
        EXPECT_EQ (allocations.load(), 0) << "processBlock allocated";
        EXPECT_TRUE (std::isfinite (editorSink)) << "live values an editor reads";

        // The instance still works: the first state restores exactly.
        processor.setStateInformation (chunks.front().getData(), (int) chunks.front().getSize());
        const auto restored = stateOf (processor);
        const auto a = juce::AudioProcessor::getXmlFromBinary (chunks.front().getData(), (int) chunks.front().getSize());
        const auto b = juce::AudioProcessor::getXmlFromBinary (restored.getData(), (int) restored.getSize());
        ASSERT_NE (b, nullptr);
        EXPECT_TRUE (a->isEquivalentTo (b.get(), false));
    }
}

namespace
{
juce::StringArray storedFavourites()
{
    const auto stored = SettingsFile::read (PluginProcessor::settingsOptions().getDefaultFile());
    auto lines = juce::StringArray::fromLines (stored.values["favourites"]);
    lines.removeEmptyStrings();
    lines.sort (false);
    return lines;
}
} // namespace

// Two instances driven by threads of their own, as hosts that make and use each instance on a
// thread of their own do: one saves user presets while the other clicks a star on and off. Both
// write the user's files at the same time, and the last click of each is what is stored.
TEST (ProcessorStress, TwoInstancesSaveAndStarOnThreadsOfTheirOwn)
{
    TemporaryHome home;
    NimboProcessor saving, starring;
    constexpr int rounds = 24;
    auto& starred = starring.getPresetManager().presets;
    auto* laser = *std::find_if (starred.begin(), starred.end(), [] (const Preset* p) { return p->name == "LASER"; });

    std::thread saver ([&] {
        auto& presets = saving.getPresetManager();
        for (int i = 0; i < rounds; ++i)
        {
            EXPECT_TRUE (presets.saveUserPreset ("Take " + juce::String (i % 3), {})) << presets.lastError;
        }
    });
    std::thread starrer ([&] {
        auto& presets = starring.getPresetManager();
        for (int i = 0; i < rounds; ++i)
            presets.setFavourite (laser, i % 2 == 1);
    });
    saver.join();
    starrer.join();

    EXPECT_TRUE (SettingsStore::waitUntilAllStored (30000));
    EXPECT_EQ (storedFavourites(), juce::StringArray { laser->directory->name + "/LASER" });
    EXPECT_EQ (home.userPresets().getNumberOfChildFiles (juce::File::findFiles, "*.nbprs"), 3);
}

// A Linux host makes its instances on a thread of its own while JUCE's message thread (the
// wrapper's own, until the host attaches its event loop) already serves timers. Each instance
// here takes a while to make (a full Presets folder), so the message thread ticks while it is
// made, and the host's thread rests after each, so the new instance ticks with nothing but its
// own timer between the two threads: an instance's timer must not run before every constructor
// has. They are destroyed on the message thread, as the wrapper does under the message manager's
// lock.
TEST (ProcessorStress, InstancesMadeOnAHostThreadAreWholeBeforeTheirTimerRuns)
{
    TemporaryHome home;
    {
        NimboProcessor first;
        ASSERT_TRUE (first.getPresetManager().saveUserPreset ("Take", {})) << first.getPresetManager().lastError;
    }
    const auto saved = home.userPresets().findChildFiles (juce::File::findFiles, true, "*.nbprs");
    ASSERT_EQ (saved.size(), 1);
    for (int i = 0; i < 200; ++i)
        ASSERT_TRUE (saved[0].copyFileTo (saved[0].getSiblingFile ("Take " + juce::String (i) + ".nbprs")));

    constexpr int count = 4;
    std::vector<std::unique_ptr<NimboProcessor>> instances;
    std::atomic<int> made { 0 };
    std::thread host ([&] {
        for (int i = 0; i < count; ++i)
        {
            instances.push_back (std::make_unique<NimboProcessor>());
            std::this_thread::sleep_for (std::chrono::milliseconds (100));
            made = i + 1;
        }
    });
    EXPECT_TRUE (runMessageLoopUntil ([&] { return made.load() == count; }));
    host.join();
    runMessageLoop (100);

    for (auto& instance : instances)
        EXPECT_EQ (instance->getPresetManager().presets.size(), instances.front()->getPresetManager().presets.size());
    instances.clear();
    EXPECT_TRUE (SettingsStore::waitUntilAllStored (30000));
}

// JUCE's parameter state serves a timer of its own, which reads its table of parameters. Made on
// a host's thread while the message thread serves timers (as above), it ticks only once the
// table is full: here one parameter takes longer to take in than the state's first tick is due.
// Afterwards its timer still writes a changed value into the state's tree.
TEST (ProcessorStress, AParameterStateMadeOnAHostThreadTicksOnlyOnceItsParametersAreIn)
{
    struct SlowParameter final : juce::AudioParameterFloat
    {
        using juce::AudioParameterFloat::AudioParameterFloat;
        const juce::NormalisableRange<float>& getNormalisableRange() const override
        {
            if (! slept.exchange (true))
                std::this_thread::sleep_for (std::chrono::milliseconds (300));
            return range;
        }
        mutable std::atomic<bool> slept { false };
    };

    std::unique_ptr<editortest::ParameterTestProcessor> owner;
    std::atomic<bool> made { false };
    std::thread host ([&] {
        juce::AudioProcessorValueTreeState::ParameterLayout layout;
        layout.add (std::make_unique<juce::AudioParameterFloat> (juce::ParameterID { "first", 1 }, "First", 0.0f, 1.0f, 0.5f),
                    std::make_unique<SlowParameter> (juce::ParameterID { "slow", 1 }, "Slow", 0.0f, 1.0f, 0.5f),
                    std::make_unique<juce::AudioParameterFloat> (juce::ParameterID { "last", 1 }, "Last", 0.0f, 1.0f, 0.5f));
        owner = std::make_unique<editortest::ParameterTestProcessor> (std::move (layout));
        std::this_thread::sleep_for (std::chrono::milliseconds (200));
        made = true;
    });
    EXPECT_TRUE (runMessageLoopUntil ([&] { return made.load(); }));
    host.join();

    owner->state.getParameter ("last")->setValueNotifyingHost (1.0f);
    EXPECT_TRUE (runMessageLoopUntil ([&] {
        return (float) owner->state.state.getChildWithProperty ("id", "last").getProperty ("value") == 1.0f;
    }, 10000));
    owner.reset();
}
