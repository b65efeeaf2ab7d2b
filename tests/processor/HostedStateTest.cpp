// Host state through JUCE's VST3 host: saved by one instance, restored into a fresh one; broken
// and hostile chunks of every kind reach the plug-in and are ignored, in little time.

#include "HostedTestSupport.h"
#include "juce/UntrustedBytes.h"
#include "juce/TemporaryHome.h"

#include <gtest/gtest.h>

#include <chrono>
#include <iostream>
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

// The values of the preset an instance starts with, which plays, with a few of them moved to
// `amount` of their range.
std::vector<float> movedValues (HostedPlugin& host, float amount)
{
    auto values = engineParameterValues (host);
    NimboParameterList table;
    for (size_t i = 0; i < values.size(); ++i)
        for (const char* id : { "Glide", "FilterResonance", "AmpRelease" })
            if (table.parameters[i]->id == id)
                values[i] = amount;
    return values;
}

void setValues (HostedPlugin& host, const std::vector<float>& values)
{
    const auto automatable = host.automatableParameters();
    for (size_t i = 0; i < values.size(); ++i)
        automatable[(int) i]->setValueNotifyingHost (values[i]);
    host.render ({}, 512, 512);
}

juce::AudioProcessorParameter& bypass (HostedPlugin& host)
{
    return *host.automatableParameters().getLast();
}

double secondsSince (std::chrono::steady_clock::time_point start)
{
    return std::chrono::duration<double> (std::chrono::steady_clock::now() - start).count();
}

// What a chunk's text may grow to before the reader refuses it for its size alone.
constexpr size_t megabyte = 1 << 20;

// The wrapper's trailer behind the plug-in's chunk: eight zero bytes, its private block, the
// block's size as stated (true or not) and the tag.
juce::MemoryBlock withTrailer (const juce::MemoryBlock& chunk, const juce::MemoryBlock& privateBlock, juce::uint64 statedSize)
{
    juce::MemoryOutputStream out;
    out.write (chunk.getData(), chunk.getSize());
    out.writeInt64 (0);
    out.write (privateBlock.getData(), privateBlock.getSize());
    out.writeInt64 ((juce::int64) statedSize);
    out << "JUCEPrivateData";
    return out.getMemoryBlock();
}

// Private blocks in the wrapper's form (a value tree "JUCEPrivateData"), made to hurt its reader.
juce::MemoryBlock craftedPrivateBlock (const char* what)
{
    juce::MemoryOutputStream out;
    const juce::String kind (what);
    if (kind == "bad UTF-8")
    {
        const auto type = "JUCEPrivateData" + overlongForms (40);
        out.write (type.c_str(), type.size() + 1);
        out.writeCompressedInt (0);
        out.writeCompressedInt (0);
        return out.getMemoryBlock();
    }

    out.writeString ("JUCEPrivateData");
    if (kind == "a huge array")
    {
        out.writeCompressedInt (1);
        out.writeString ("Bypass");
        out.writeCompressedInt (6);
        out.writeByte (7); // an array, of this many values:
        out.writeCompressedInt (0x7fffffff);
        out.writeCompressedInt (0);
    }
    else
    {
        out.writeCompressedInt (0);
        out.writeCompressedInt (0x7fffffff); // children
    }
    return out.getMemoryBlock();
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

// A project's state ends with the wrapper's own trailer, which JUCE 7.0.5 trusted: a lying size
// read outside the state, a crafted private block made its reader allocate or loop without end.
// The trailer is now skipped unless it is the wrapper's own; the chunk before it still counts.
TEST (HostedState, LyingTrailersAndCraftedPrivateBlocksLeaveTheInstanceWorking)
{
    TemporaryHome home;
    auto host = hosted::load();
    ASSERT_NE (host, nullptr);
    auto& plugin = host->instance();

    const auto restored = movedValues (*host, 0.3f);
    const auto kept = movedValues (*host, 0.6f);
    setValues (*host, restored);
    bypass (*host).setValueNotifyingHost (1.0f);
    const auto saved = hosted::stateOf (plugin);

    setValues (*host, kept);
    bypass (*host).setValueNotifyingHost (0.0f);
    const auto before = hosted::stateOf (plugin);

    const auto component = hosted::componentData (saved);
    const auto chunk = hosted::pluginChunk (saved);
    const auto privateSize = component.getSize() - chunk.getSize() - 8 - 8 - 15;
    ASSERT_GT (privateSize, 0u);
    const juce::MemoryBlock realPrivateBlock (static_cast<const char*> (component.getData()) + chunk.getSize() + 8, privateSize);
    ASSERT_EQ (withTrailer (chunk, realPrivateBlock, privateSize), component);

    juce::MemoryOutputStream sizeAndTagOnly;
    sizeAndTagOnly.writeInt64 (5);
    sizeAndTagOnly << "JUCEPrivateData";
    ASSERT_EQ (sizeAndTagOnly.getDataSize(), 23u);

    const struct
    {
        const char* what;
        juce::MemoryBlock component;
        bool restoresTheChunk;
    } cases[] = {
        { "size 2^31 - 1", withTrailer (chunk, realPrivateBlock, 0x7fffffffu), true },
        { "size 2^31", withTrailer (chunk, realPrivateBlock, 0x80000000u), true },
        { "size 2^31 + 1", withTrailer (chunk, realPrivateBlock, 0x80000001u), true },
        { "size 2^32 - 1", withTrailer (chunk, realPrivateBlock, 0xffffffffu), true },
        { "size 2^63", withTrailer (chunk, realPrivateBlock, 0x8000000000000000u), true },
        { "the state's own length", withTrailer (chunk, realPrivateBlock, component.getSize()), true },
        { "only a size of 5 and the tag", sizeAndTagOnly.getMemoryBlock(), false },
        { "a private array of 2^31 - 1 values", withTrailer (chunk, craftedPrivateBlock ("a huge array"), craftedPrivateBlock ("a huge array").getSize()), true },
        { "2^31 - 1 private children", withTrailer (chunk, craftedPrivateBlock ("huge child count"), craftedPrivateBlock ("huge child count").getSize()), true },
        { "a private block that is not UTF-8", withTrailer (chunk, craftedPrivateBlock ("bad UTF-8"), craftedPrivateBlock ("bad UTF-8").getSize()), true },
    };

    for (const auto& c : cases)
    {
        SCOPED_TRACE (c.what);
        hosted::setState (plugin, before);
        hosted::setState (plugin, hosted::hostStateAround (c.component));
        expectValues (*host, c.restoresTheChunk ? restored : kept);
        EXPECT_EQ (bypass (*host).getValue(), 0.0f) << "only the wrapper's own private block is read";
        expectItPlays (*host);
    }

    // A state with its true trailer restores everything, the bypass with it.
    hosted::setState (plugin, before);
    hosted::setState (plugin, saved);
    expectValues (*host, restored);
    EXPECT_EQ (bypass (*host).getValue(), 1.0f);
}

// Chunks shaped to overflow the stack, to slip deep nesting past a count of tags, or to make
// reading take quadratic time, at sizes up to the megabyte the reader accepts: each is refused
// at once and changes nothing; the largest chunks it accepts restore, save and restore again,
// each in little time, and what the plug-in saves it reads back.
TEST (HostedState, HostileChunksAreRefusedInTimeAndLargeOnesRoundTrip)
{
    TemporaryHome home;
    auto host = hosted::load();
    ASSERT_NE (host, nullptr);
    auto& plugin = host->instance();
    const auto values = movedValues (*host, 0.3f);
    setValues (*host, values);
    const auto good = hosted::stateOf (plugin);
    const auto goodText = textOfStateChunk (hosted::pluginChunk (good));
    const auto close = goodText.rfind ("</Parameters>");
    ASSERT_NE (close, std::string::npos);

    const auto filled = [] (const std::string& open, const std::string& piece, const std::string& end) {
        return open + repeated (piece, (megabyte - open.size() - end.size()) / piece.size()) + end;
    };

    auto refused = hostileXml ("Parameters");
    refused.push_back ({ "33 closed levels", "<Parameters>" + repeated ("<a>", 32) + repeated ("</a>", 32) + "</Parameters>" });
    refused.push_back ({ "a megabyte of elements", filled ("<Parameters>", "<a/>", "</Parameters>") });
    refused.push_back ({ "a document type naming a file", "<!DOCTYPE Parameters SYSTEM \"/dev/zero\"><Parameters PresetName=\"&a;\"/>" });
    refused.push_back ({ "elements that loading would take past the most a state may hold",
                         "<Parameters>" + repeated ("<a/>", 4085) + "</Parameters>" });
    refused.push_back ({ "a value that would be written back six times as long", "<Parameters a='" + std::string (200000, '"') + "'/>" });

    // The saved text with more inside it: the largest the reader takes.
    const auto nameStart = goodText.find ("PresetName=\"") + 12;
    const std::vector<HostileXml> accepted {
        { "a preset name of a megabyte", goodText.substr (0, nameStart) + std::string (megabyte - goodText.size(), 'x')
                                             + goodText.substr (goodText.find ('"', nameStart)) },
        { "3,900 elements the plug-in does not know, filling a megabyte",
          goodText.substr (0, close) + repeated ("<a b=\"" + std::string (240, 'x') + "\"/>", 3900) + "</Parameters>" },
        { "a megabyte of comments and text", filled (goodText.substr (0, close), "<!-- -->x", "</Parameters>") },
    };

    // Restores the text, saves and restores what was saved; returns what was saved.
    const auto restoreSaveRestore = [&plugin] (const HostileXml& c) {
        EXPECT_LE (c.text.size(), megabyte);
        const auto start = std::chrono::steady_clock::now();
        hosted::setState (plugin, hosted::hostStateAround (rawStateChunk (c.text)));
        const auto saved = hosted::stateOf (plugin);
        hosted::setState (plugin, saved);
        const auto seconds = secondsSince (start);
        std::cout << "restored, saved and restored again in " << seconds * 1000.0 << " ms: " << c.what << "\n";
        // Here at most about 100 ms in a Release build and 1.2 s under AddressSanitizer on two
        // busy cores, most of it the test host's; the quadratic paths took 20 s to minutes.
        EXPECT_LT (seconds, 15.0);
        return saved;
    };

    for (const auto& c : refused)
    {
        SCOPED_TRACE (c.what);
        EXPECT_EQ (hosted::pluginChunk (restoreSaveRestore (c)), hosted::pluginChunk (good)) << "nothing changed";
        expectItPlays (*host);
    }

    for (const auto& c : accepted)
    {
        SCOPED_TRACE (c.what);
        const auto saved = restoreSaveRestore (c);
        expectValues (*host, values);
        EXPECT_EQ (hosted::pluginChunk (hosted::stateOf (plugin)), hosted::pluginChunk (saved)) << "what it saved it reads back";
        expectItPlays (*host);
        hosted::setState (plugin, good);
    }
}

// A state that lacks a parameter gives it its default; the first save already holds that value,
// so saving again writes the same state.
TEST (HostedState, AStateMissingAParameterIsSavedWithTheValueInUse)
{
    TemporaryHome home;
    auto host = hosted::load();
    ASSERT_NE (host, nullptr);
    auto& plugin = host->instance();

    // A parameter at its default in the preset the instance starts with.
    auto chunk = hosted::pluginState (hosted::stateOf (plugin));
    ASSERT_NE (chunk, nullptr);
    NimboParameterList table;
    juce::XmlElement* missing = nullptr;
    for (auto* child : chunk->getChildIterator())
        if (const auto* p = table.findParameter (child->getStringAttribute ("id").toStdString()))
            if (missing == nullptr && (float) child->getDoubleAttribute ("value") == p->defaultValue)
                missing = child;
    ASSERT_NE (missing, nullptr);
    const auto id = missing->getStringAttribute ("id");
    const auto defaultValue = missing->getDoubleAttribute ("value");
    chunk->removeChildElement (missing, true);

    hosted::setState (plugin, hosted::hostStateAround (hosted::binaryXml (*chunk)));
    const auto first = hosted::stateOf (plugin);
    const auto second = hosted::stateOf (plugin);
    EXPECT_EQ (hosted::pluginChunk (first), hosted::pluginChunk (second)) << "the first save is the second";

    const auto written = hosted::pluginState (first);
    ASSERT_NE (written, nullptr);
    const auto* child = written->getChildByAttribute ("id", id);
    ASSERT_NE (child, nullptr) << id;
    ASSERT_TRUE (child->hasAttribute ("value")) << id;
    EXPECT_EQ (child->getDoubleAttribute ("value"), defaultValue) << id;
}
