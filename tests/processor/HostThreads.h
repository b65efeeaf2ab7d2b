#pragma once

// The threads a host runs beside its message thread while a plug-in is open: audio rendering
// a note pattern, and automation writing random parameter values. Both start on construction
// and stop on stop() or destruction.

#include "HostedTestSupport.h"

#include <atomic>
#include <chrono>
#include <random>
#include <thread>

namespace hosted
{
// The engine's parameters as the host automates them: the wrapper's bypass left out.
inline juce::Array<juce::AudioProcessorParameter*> engineParameters (HostedPlugin& host)
{
    auto parameters = host.automatableParameters();
    parameters.removeLast();
    return parameters;
}

// Renders with a note pattern until told to stop; counts blocks and non-finite samples. With a
// pause, it rests that long after each block, as a host's audio thread waits for its device,
// leaving the other threads the processor time (by default it renders flat out).
struct AudioThread
{
    AudioThread (juce::AudioPluginInstance& p, int blockSize, std::chrono::microseconds pauseAfterBlock = {})
        : plugin (p), block (blockSize), pause (pauseAfterBlock)
    {
        thread = std::thread ([this] { run(); });
    }

    ~AudioThread() { stop(); }

    void stop()
    {
        running = false;
        if (thread.joinable())
            thread.join();
    }

    void run()
    {
        juce::AudioBuffer<float> buffer (2, block);
        juce::MidiBuffer midi;
        int note = 40;
        while (running.load())
        {
            midi.clear();
            midi.addEvent (juce::MidiMessage::noteOn (1, note, 0.8f), 0);
            midi.addEvent (juce::MidiMessage::noteOff (1, note), block / 2);
            midi.addEvent (juce::MidiMessage::controllerEvent (1, 1, note), block / 3);
            note = 30 + (note + 5) % 60;
            buffer.clear();
            plugin.processBlock (buffer, midi);
            if (! allFinite (buffer))
                ++nonFinite;
            ++blocks;
            if (pause.count() > 0)
                std::this_thread::sleep_for (pause);
        }
    }

    juce::AudioPluginInstance& plugin;
    const int block;
    const std::chrono::microseconds pause;
    std::atomic<bool> running { true };
    std::atomic<long> blocks { 0 }, nonFinite { 0 };
    std::thread thread;
};

// Sets every parameter to a random value, round after round, until told to stop.
struct AutomationThread
{
    AutomationThread (juce::Array<juce::AudioProcessorParameter*> p, unsigned seed) : parameters (std::move (p))
    {
        thread = std::thread ([this, seed] { run (seed); });
    }

    ~AutomationThread() { stop(); }

    void stop()
    {
        running = false;
        if (thread.joinable())
            thread.join();
    }

    void run (unsigned seed)
    {
        std::mt19937 random (seed);
        while (running.load())
        {
            for (auto* p : parameters)
                p->setValueNotifyingHost ((float) (random() % 1001) / 1000.0f);
            ++rounds;
            std::this_thread::sleep_for (std::chrono::microseconds (500));
        }
    }

    const juce::Array<juce::AudioProcessorParameter*> parameters;
    std::atomic<bool> running { true };
    std::atomic<long> rounds { 0 };
    std::thread thread;
};
} // namespace hosted
