// The hosted plug-in under a host's concurrency and lifecycle: parameter fuzz from another
// thread while audio renders, state changes and bursts from the message thread, many instances
// created and destroyed, and instances rendering side by side on their own threads.

#include "HostThreads.h"
#include "juce/TemporaryHome.h"

#include <gtest/gtest.h>

#include <random>
#include <thread>

namespace
{
juce::AudioBuffer<float> renderPhrase (HostedPlugin& host)
{
    return host.render (hosted::notes ({ { 0, juce::MidiMessage::noteOn (1, 57, 0.8f) },
                                         { 7000, juce::MidiMessage::noteOn (1, 64, 0.6f) },
                                         { 15000, juce::MidiMessage::noteOff (1, 64) },
                                         { 18000, juce::MidiMessage::noteOff (1, 57) } }),
                        24000, 256);
}

// The second setting: the preset with another octave and filter.
void secondSetting (HostedPlugin& host)
{
    hosted::parameterNamed (host.instance(), "Osc1Octave")->setValueNotifyingHost (1.0f);
    hosted::parameterNamed (host.instance(), "FilterCutoff")->setValueNotifyingHost (0.3f);
}

bool identical (const juce::AudioBuffer<float>& a, const juce::AudioBuffer<float>& b)
{
    if (a.getNumChannels() != b.getNumChannels() || a.getNumSamples() != b.getNumSamples())
        return false;
    for (int c = 0; c < a.getNumChannels(); ++c)
        if (std::memcmp (a.getReadPointer (c), b.getReadPointer (c), sizeof (float) * (size_t) a.getNumSamples()) != 0)
            return false;
    return true;
}
} // namespace

TEST (HostedLifecycle, ParameterFuzzWhileAudioRendersKeepsTheOutputFinite)
{
    TemporaryHome home;
    auto host = hosted::load (48000.0, 256);
    ASSERT_NE (host, nullptr);
    auto& plugin = host->instance();
    const auto parameters = hosted::engineParameters (*host);

    std::vector<juce::MemoryBlock> states { hosted::stateOf (plugin) };
    std::mt19937 random (3);
    for (auto* p : parameters)
        p->setValueNotifyingHost ((float) (random() % 1001) / 1000.0f);
    states.push_back (hosted::stateOf (plugin));
    states.push_back (hosted::hostStateAround (juce::MemoryBlock ("not a chunk at all", 18)));

    hosted::AudioThread audio (plugin, 256);
    hosted::AutomationThread fuzzer (parameters, 4);

    // The message thread: the host's event loop, state restores and saves, and randomise-like
    // bursts of every parameter at once.
    const auto end = juce::Time::getMillisecondCounter() + 3000;
    int rounds = 0;
    while (juce::Time::getMillisecondCounter() < end || audio.blocks.load() < 100)
    {
        runMessageLoop (20);
        if (rounds % 3 == 0)
            hosted::setState (plugin, states[(size_t) random() % states.size()]);
        else if (rounds % 3 == 1)
            for (auto* p : parameters)
                p->setValueNotifyingHost ((float) (random() % 1001) / 1000.0f);
        else
            EXPECT_NE (hosted::pluginState (hosted::stateOf (plugin)), nullptr);
        ++rounds;
    }

    fuzzer.stop();
    audio.stop();
    EXPECT_EQ (audio.nonFinite.load(), 0);
    EXPECT_GT (audio.blocks.load(), 100);

    // Still an instrument: the first state brings the preset back, and it plays once the last
    // fuzzed note has been released (a note starting on a sounding envelope keeps the attack
    // time the envelope took when it was last idle).
    hosted::setState (plugin, states.front());
    host->render ({}, 48000, 256);
    const auto out = renderPhrase (*host);
    EXPECT_TRUE (hosted::allFinite (out));
    EXPECT_GT (out.getMagnitude (0, 0, out.getNumSamples()), 0.01f);
}

TEST (HostedLifecycle, AHundredInstancesAreCreatedPreparedPlayedAndDestroyed)
{
    TemporaryHome home;
    const double rates[] = { 44100.0, 48000.0, 96000.0 };
    for (int i = 0; i < 100; ++i)
    {
        auto host = hosted::load (rates[i % 3], 512);
        ASSERT_NE (host, nullptr) << "instance " << i;
        const auto out = host->render (hosted::notes ({ { 10, juce::MidiMessage::noteOn (1, 48 + i % 24, 0.8f) } }), 2048, 512);
        ASSERT_TRUE (hosted::allFinite (out)) << "instance " << i;
        ASSERT_GT (out.getMagnitude (0, 0, 2048), 0.01f) << "instance " << i;
    }
}

TEST (HostedLifecycle, InstancesRenderingOnTwoThreadsAtOnceStayIndependent)
{
    TemporaryHome home;

    // Each setting rendered alone first.
    juce::AudioBuffer<float> alone[2];
    for (int s = 0; s < 2; ++s)
    {
        auto host = hosted::load (48000.0, 256);
        ASSERT_NE (host, nullptr);
        if (s == 1)
            secondSetting (*host);
        alone[s] = renderPhrase (*host);
    }
    ASSERT_FALSE (identical (alone[0], alone[1]));

    // Then two instances at once, with different settings and with the same one.
    for (int second : { 1, 0 })
    {
        SCOPED_TRACE (second == 1 ? "different settings" : "the same setting");
        auto a = hosted::load (48000.0, 256);
        auto b = hosted::load (48000.0, 256);
        ASSERT_TRUE (a != nullptr && b != nullptr);
        if (second == 1)
            secondSetting (*b);

        juce::AudioBuffer<float> outA, outB;
        std::thread ta ([&] { outA = renderPhrase (*a); });
        std::thread tb ([&] { outB = renderPhrase (*b); });
        ta.join();
        tb.join();

        EXPECT_TRUE (identical (outA, alone[0]));
        EXPECT_TRUE (identical (outB, alone[second]));
    }
}
