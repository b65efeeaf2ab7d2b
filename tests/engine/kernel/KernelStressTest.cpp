// The kernel under concurrent use, as a plug-in drives it: one thread renders (with host MIDI and
// transport between segments), another changes every parameter, posts MIDI, randomises and
// requests resets, a third reads what an editor reads. The audio thread never allocates. Built
// into a binary of its own so that the ThreadSanitizer pass can run it alone.

#include "AllocationCounter.h"
#include "engine/kernel/NimboDSPKernel.h"
#include "engine/parameters/NimboParameterList.h"

#include <gtest/gtest.h>

#include <atomic>
#include <chrono>
#include <cmath>
#include <limits>
#include <random>
#include <thread>
#include <vector>

namespace P = ParameterIndex;

namespace
{
using SteadyClock = std::chrono::steady_clock;

constexpr auto stressTime = std::chrono::milliseconds (2500);

// A value anywhere in and around the parameter's range; now and then one that must be ignored.
float wildValue (const Parameter& p, std::mt19937& random)
{
    std::uniform_real_distribution<float> unit (0.0f, 1.0f);
    const float u = unit (random);
    if (u < 0.01f)
        return std::numeric_limits<float>::quiet_NaN();
    if (u < 0.02f)
        return std::numeric_limits<float>::infinity();
    const float span = p.maximum - p.minimum;
    return p.minimum - 0.1f * span + 1.2f * span * unit (random);
}
} // namespace

TEST (KernelStress, RendersFiniteAudioWhileParametersMidiAndResetsArriveFromOtherThreads)
{
    NimboDSPKernel kernel;
    kernel.sampleRate = 48000.0;
    kernel.nyquist = 24000.0f;
    kernel.inverseNyquist = 1.0f / kernel.nyquist;
    kernel.numOutputChannels = 2;
    kernel.rampSamples = rampSamplesForSampleRate (48000.0);
    kernel.prepare();

    std::atomic<bool> running { true };
    std::atomic<long> blocks { 0 }, nonFinite { 0 }, allocations { 0 };
    std::atomic<float> editorSink { 0.0f };
    const auto deadline = SteadyClock::now() + stressTime;

    std::thread audio ([&] {
        std::vector<float> left (8192), right (8192);
        float* channels[] = { left.data(), right.data() };
        std::mt19937 random (1);
        const int sizes[] = { 1, 17, 64, 480, 4096, 8192 };
        double ppq = 0.0;
        int note = 40;

        while (running.load())
        {
            const int n = sizes[random() % 6];
            auto& t = kernel.transport;
            t.isPlaying = random() % 4 != 0;
            t.tempo = random() % 50 == 0 ? 0.0 : 60.0 + (double) (random() % 240);
            t.ppqPosition = ppq;
            ppq += n / 48000.0 * t.tempo / 60.0;

            kernel.outputChannels = channels;
            AllocationCounter counter;
            int start = 0;
            // Host MIDI on the audio thread, each event opening a segment as the processor does.
            for (int position : { n / 3, 2 * n / 3 })
            {
                if (position > start)
                {
                    kernel.process ((uint64_t) (position - start), (uint64_t) start, 0);
                    start = position;
                }
                const uint8_t on[] = { (uint8_t) (0x90 | random() % 16), (uint8_t) note, (uint8_t) (random() % 128) };
                const uint8_t off[] = { 0x80, (uint8_t) (note - 7), 0 };
                kernel.handleMidiEvent (random() % 2 ? on : off, 3, 0, start);
                note = 30 + (note + 7) % 70;
            }
            kernel.process ((uint64_t) (n - start), (uint64_t) start, 0);
            allocations += (long) counter.count();

            for (int i = 0; i < n; ++i)
                if (! std::isfinite (left[(size_t) i]) || ! std::isfinite (right[(size_t) i]))
                    ++nonFinite;
            ++blocks;
        }
    });

    std::thread editor ([&] {
        const auto& list = kernel.getParameterList();
        float sink = 0.0f;
        while (running.load())
        {
            for (const auto& entry : list.byIndex)
            {
                const auto index = entry->index;
                if (const auto* live = kernel.getLiveValues (index))
                    sink += live[0].load();
                sink += kernel.isModulated (index) ? 1.0f : 0.0f;
                sink += kernel.getParameterValue (index);
            }
            kernel.editorOpen = ! kernel.editorOpen.load();
            std::this_thread::yield();
        }
        editorSink = sink;
    });

    // This thread plays the host's and the editor's message thread.
    std::mt19937 random (2);
    const auto& parameters = kernel.getParameterList().parameters;
    long rounds = 0;
    while (SteadyClock::now() < deadline || blocks.load() < 200)
    {
        for (auto* p : parameters)
            kernel.setParameter (p->index, wildValue (*p, random), random() % 2 ? 0 : kernel.rampSamples);

        for (int i = 0; i < 8; ++i)
        {
            const uint8_t status = (uint8_t) (0x80 + 0x10 * (random() % 7) + random() % 16);
            const uint8_t bytes[] = { status, (uint8_t) (random() % 128), (uint8_t) (random() % 128) };
            kernel.postMidiEvent (bytes, 1 + (int) (random() % 3), 0);
        }

        if (rounds % 7 == 0)
            kernel.requestReset();
        if (rounds % 11 == 0)
            for (const auto& [p, value] : kernel.randomiseParameters())
                kernel.setParameter (p->index, value, kernel.rampSamples);
        if (rounds % 13 == 0) // the arpeggiator at its fastest, to rebuild patterns under load
        {
            kernel.setParameter (P::ArpeggiatorState, 1.0f, 0);
            kernel.setParameter (P::ArpeggiatorFreeRate, 20.0f, 0);
        }
        ++rounds;
        std::this_thread::sleep_for (std::chrono::microseconds (200));
    }

    running = false;
    audio.join();
    editor.join();

    EXPECT_EQ (nonFinite.load(), 0);
    EXPECT_EQ (allocations.load(), 0) << "the audio thread allocated";
    EXPECT_TRUE (std::isfinite (editorSink.load())) << "live values an editor reads";
    EXPECT_GT (rounds, 10);

    // Still a working instrument: the default patch plays once the storm is over. The MIDI the
    // control thread queued last is handed over first, then the held notes (and the sustain
    // pedal) are let go, the voice silenced, and the defaults' ramps run out: a note takes its
    // attack time from the moment it starts.
    std::vector<float> left (4096), right (4096);
    float* channels[] = { left.data(), right.data() };
    kernel.outputChannels = channels;
    for (auto* p : parameters)
        kernel.setParameter (p->index, p->defaultValue, 0);
    kernel.process (64, 0, 0);
    kernel.allNotesOff();
    kernel.process (4096, 0, 0);
    for (int i = 0; i < 120 && ! kernel.synth->voices[0]->isAmpIdle(); ++i) // at most 10 seconds
        kernel.process (4096, 0, 0);
    ASSERT_TRUE (kernel.synth->voices[0]->isAmpIdle()) << "the voice never fell silent";
    const uint8_t on[] = { 0x90, 60, 100 };
    kernel.handleMidiEvent (on, 3, 0, 0);
    kernel.process (4096, 0, 0);
    float peak = 0.0f;
    for (float x : left)
    {
        ASSERT_TRUE (std::isfinite (x));
        peak = std::max (peak, std::abs (x));
    }
    EXPECT_GT (peak, 0.01f);
}
