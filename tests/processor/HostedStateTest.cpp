// Host state through JUCE's VST3 host: saved by one instance, restored into a fresh one; broken
// chunks of every kind reach the plug-in and are ignored.

#include "HostedTestSupport.h"
#include "juce/UntrustedBytes.h"
#include "juce/TemporaryHome.h"

#include <gtest/gtest.h>

#include <random>

namespace
{
// A legal value for every engine parameter, as a host parameter value (steps of 0.001, whole
// numbers for integer and on/off parameters).
std::vector<float> randomHostValues (unsigned seed)
{
    NimboParameterList table;
    std::mt19937 random (seed);
    std::vector<float> values;
    for (const auto* p : table.parameters)
    {
        float plain = p->toPlainValue ((float) (random() % 1001) / 1000.0f);
        if (p->unit == unitInteger || p->unit == unitOnOff)
            plain = std::round (plain);
        values.push_back (hosted::hostValueFor (*p, plain));
    }
    return values;
}

std::vector<float> engineParameterValues (HostedPlugin& host)
{
    std::vector<float> values;
    const auto automatable = host.automatableParameters();
    for (int i = 0; i < automatable.size() - 1; ++i) // the last one is the bypass
        values.push_back (automatable[i]->getValue());
    return values;
}

void expectValues (HostedPlugin& host, const std::vector<float>& expected)
{
    const auto actual = engineParameterValues (host);
    ASSERT_EQ (actual.size(), expected.size());
    NimboParameterList table;
    for (size_t i = 0; i < expected.size(); ++i)
        EXPECT_NEAR (actual[i], expected[i], 1.0e-4f) << table.parameters[i]->id;
}

// A short passage with a note: sound comes out and it is finite.
void expectItPlays (HostedPlugin& host)
{
    const auto out = host.render (hosted::notes ({ { 0, juce::MidiMessage::noteOn (1, 60, 0.8f) }, { 4000, juce::MidiMessage::noteOff (1, 60) } }), 4800, 512);
    EXPECT_TRUE (hosted::allFinite (out));
    EXPECT_GT (out.getMagnitude (0, 0, out.getNumSamples()), 0.01f);
}
} // namespace

TEST (HostedState, EveryValueThePresetNameAndTheModifiedFlagSurviveIntoAFreshInstance)
{
    TemporaryHome home;
    const auto values = randomHostValues (7);

    auto a = hosted::load();
    ASSERT_NE (a, nullptr);
    const auto automatable = a->automatableParameters();
    for (size_t i = 0; i < values.size(); ++i)
        automatable[(int) i]->setValueNotifyingHost (values[i]);
    a->render ({}, 512, 512);
    const auto saved = hosted::stateOf (a->instance());

    // The plug-in's own chunk inside the host's state.
    const auto chunk = hosted::pluginState (saved);
    ASSERT_NE (chunk, nullptr);
    EXPECT_TRUE (chunk->hasTagName ("Parameters"));
    EXPECT_TRUE (chunk->getStringAttribute ("PresetName").equalsIgnoreCase ("Electricity"));
    EXPECT_TRUE (chunk->getBoolAttribute ("HasPresetBeenModified"));
    EXPECT_EQ (chunk->getNumChildElements(), 75);

    auto b = hosted::load();
    ASSERT_NE (b, nullptr);
    EXPECT_FALSE (hosted::pluginState (hosted::stateOf (b->instance()))->getBoolAttribute ("HasPresetBeenModified"));
    hosted::setState (b->instance(), saved);
    b->render ({}, 512, 512);
    expectValues (*b, values);

    const auto again = hosted::pluginState (hosted::stateOf (b->instance()));
    ASSERT_NE (again, nullptr);
    EXPECT_TRUE (again->getStringAttribute ("PresetName").equalsIgnoreCase ("Electricity"));
    EXPECT_TRUE (again->getBoolAttribute ("HasPresetBeenModified"));
    EXPECT_TRUE (again->isEquivalentTo (chunk.get(), false));

    // Another preset's name, unmodified, travels the same way.
    chunk->setAttribute ("PresetName", "Warm Pad");
    chunk->setAttribute ("HasPresetBeenModified", false);
    auto c = hosted::load();
    ASSERT_NE (c, nullptr);
    hosted::setState (c->instance(), hosted::hostStateAround (hosted::binaryXml (*chunk)));
    const auto third = hosted::pluginState (hosted::stateOf (c->instance()));
    ASSERT_NE (third, nullptr);
    EXPECT_TRUE (third->getStringAttribute ("PresetName").equalsIgnoreCase ("Warm Pad"));
    EXPECT_FALSE (third->getBoolAttribute ("HasPresetBeenModified"));
    expectValues (*c, values);
}

TEST (HostedState, BrokenChunksAreIgnoredAndTheInstanceKeepsWorking)
{
    TemporaryHome home;
    auto host = hosted::load();
    ASSERT_NE (host, nullptr);
    auto& plugin = host->instance();
    const auto values = randomHostValues (11);
    const auto automatable = host->automatableParameters();
    for (size_t i = 0; i < values.size(); ++i)
        automatable[(int) i]->setValueNotifyingHost (values[i]);
    host->render ({}, 512, 512);

    const auto good = hosted::stateOf (plugin);
    const auto chunk = hosted::pluginChunk (good);
    ASSERT_GT (chunk.getSize(), 100u);

    std::mt19937 random (5);
    juce::MemoryBlock noise (4096);
    for (size_t i = 0; i < noise.getSize(); ++i)
        noise[i] = (char) (random() & 0xff);

    // Junk carrying a valid wrapper trailer: the wrapper strips it and hands the junk on.
    juce::MemoryOutputStream trailed;
    trailed.write (noise.getData(), 300);
    trailed.writeInt64 (0);
    trailed.writeInt64 (0);
    trailed << "JUCEPrivateData";

    const struct
    {
        const char* name;
        juce::MemoryBlock state;
    } cases[] = {
        { "an empty host state", {} },
        { "a truncated host state", juce::MemoryBlock (good.getData(), good.getSize() / 2) },
        { "noise as the host state", noise },
        { "noise as the component data", hosted::hostStateAround (noise, noise) },
        { "empty component data", hosted::hostStateAround ({}) },
        { "eight bytes of component data", hosted::hostStateAround (juce::MemoryBlock (chunk.getData(), 8)) },
        { "a truncated chunk", hosted::hostStateAround (juce::MemoryBlock (chunk.getData(), chunk.getSize() / 2)) },
        { "a chunk cut before its end", hosted::hostStateAround (juce::MemoryBlock (chunk.getData(), chunk.getSize() - 3)) },
        { "junk behind a wrapper trailer", hosted::hostStateAround (trailed.getMemoryBlock()) },
        { "binary XML of another root", hosted::hostStateAround (hosted::binaryXml (juce::XmlElement ("Foreign"))) },
        { "plain text XML", hosted::hostStateAround (juce::MemoryBlock ("<Parameters PresetName=\"X\"/>", 28)) },
        { "a chunk whose text is not UTF-8",
          hosted::hostStateAround (rawStateChunk (withBytesAfter (textOfStateChunk (chunk), "PresetName=\"", overlongForms (20)))) },
    };

    for (const auto& c : cases)
    {
        SCOPED_TRACE (c.name);
        hosted::setState (plugin, c.state);
        expectValues (*host, values);
        expectItPlays (*host);
    }

    // And a good state still restores afterwards.
    hosted::setState (plugin, good);
    expectValues (*host, values);
}
