// The processor in-process: segmentation, preparation, rendering, state, favourites, the display
// delegate and the undo road.

#include "processor/BlockSegment.h"
#include "processor/HostState.h"
#include "processor/ParameterEdit.h"
#include "processor/SettingsFile.h"
#include "processor/SettingsFileLock.h"
#include "processor/SettingsStore.h"
#include "processor/NimboProcessor.h"
#include "presets/ThreadStarter.h"

#include "AllocationCounter.h"
#include "OtherProcess.h"
#include "juce/MessageLoop.h"
#include "juce/ScopedLocale.h"
#include "juce/UntrustedBytes.h"
#include "juce/TemporaryHome.h"

#include <gtest/gtest.h>

#include <atomic>
#include <cmath>
#include <map>
#include <mutex>
#include <thread>

#include <sys/inotify.h>
#include <unistd.h>

namespace
{
struct Rig
{
    explicit Rig (double sampleRate = 48000.0, int blockSize = 512)
    {
        processor = std::make_unique<NimboProcessor>();
        processor->setRateAndBufferSizeDetails (sampleRate, blockSize);
        processor->prepareToPlay (sampleRate, blockSize);
    }

    // Renders `length` samples in blocks; `events` are (sample, message) pairs in absolute time.
    // `bypassed`: as a host renders while its bypass is on.
    juce::AudioBuffer<float> render (int length, int block, const std::vector<std::pair<int, juce::MidiMessage>>& events = {},
                                     bool bypassed = false)
    {
        const int channels = processor->getTotalNumOutputChannels();
        juce::AudioBuffer<float> out (channels, length), buffer (channels, block);
        for (int start = 0; start < length; start += block)
        {
            const int n = std::min (block, length - start);
            buffer.setSize (channels, n, false, false, true);
            juce::MidiBuffer midi;
            for (const auto& [position, message] : events)
                if (position >= start && position < start + n)
                    midi.addEvent (message, position - start);
            if (bypassed)
                processor->processBlockBypassed (buffer, midi);
            else
                processor->processBlock (buffer, midi);
            EXPECT_TRUE (midi.isEmpty());
            for (int c = 0; c < channels; ++c)
                out.copyFrom (c, start, buffer, c, 0, n);
        }
        return out;
    }

    TemporaryHome home;
    std::unique_ptr<NimboProcessor> processor;
};

juce::RangedAudioParameter& hostParameter (PluginProcessor& p, const char* id)
{
    return *p.parameters.getParameter (id);
}

float plain (PluginProcessor& p, const char* id)
{
    auto& h = hostParameter (p, id);
    return h.convertFrom0to1 (h.getValue());
}

void setPlain (PluginProcessor& p, const char* id, float value)
{
    auto& h = hostParameter (p, id);
    h.setValueNotifyingHost (h.convertTo0to1 (value));
}

float peak (const juce::AudioBuffer<float>& b, int channel, int start, int length)
{
    return b.getMagnitude (channel, start, length);
}

juce::MemoryBlock stateOf (PluginProcessor& p)
{
    juce::MemoryBlock block;
    p.getStateInformation (block);
    return block;
}

std::unique_ptr<juce::XmlElement> xmlOf (const juce::MemoryBlock& block)
{
    return juce::AudioProcessor::getXmlFromBinary (block.getData(), (int) block.getSize());
}

// Every change queued in this process is stored (one store takes milliseconds; under
// AddressSanitizer on two busy cores, with fsync, up to about a second).
void expectEverythingStored()
{
    EXPECT_TRUE (SettingsStore::waitUntilAllStored (30000));
}
} // namespace

TEST (BlockSegments, SplitAtEventsThatStartOrEndNotes)
{
    const struct
    {
        const char* name;
        std::vector<std::pair<int, juce::MidiMessage>> events;
        std::vector<std::pair<uint64_t, uint64_t>> segments;
    } cases[] = {
        { "notes at 0, 100 and 300",
          { { 0, juce::MidiMessage::noteOn (1, 60, 0.5f) }, { 100, juce::MidiMessage::noteOn (1, 64, 0.5f) }, { 300, juce::MidiMessage::noteOff (1, 60) } },
          { { 0, 100 }, { 100, 300 }, { 300, 512 } } },
        { "a controller only", { { 200, juce::MidiMessage::controllerEvent (1, 1, 64) } }, { { 0, 512 } } },
        { "two note-ons together", { { 50, juce::MidiMessage::noteOn (1, 60, 0.5f) }, { 50, juce::MidiMessage::noteOn (1, 67, 0.5f) } }, { { 0, 50 }, { 50, 512 } } },
        { "velocity-0 note-on", { { 10, juce::MidiMessage::noteOn (1, 60, (juce::uint8) 0) } }, { { 0, 10 }, { 10, 512 } } },
        { "the sustain pedal, down and up", { { 64, juce::MidiMessage::controllerEvent (1, 64, 127) }, { 400, juce::MidiMessage::controllerEvent (1, 64, 0) } },
          { { 0, 64 }, { 64, 400 }, { 400, 512 } } },
        { "all sound off, reset all controllers, all notes off; local control and omni off do not split",
          { { 100, juce::MidiMessage::allSoundOff (1) }, { 200, juce::MidiMessage::controllerEvent (2, 121, 0) },
            { 250, juce::MidiMessage::controllerEvent (1, 122, 0) }, { 300, juce::MidiMessage::allNotesOff (16) },
            { 400, juce::MidiMessage::controllerEvent (1, 124, 0) } },
          { { 0, 100 }, { 100, 200 }, { 200, 300 }, { 300, 512 } } },
    };

    for (const auto& c : cases)
    {
        juce::MidiBuffer midi;
        for (const auto& [position, message] : c.events)
            midi.addEvent (message, position);

        std::vector<std::pair<uint64_t, uint64_t>> segments;
        int eventsBeforeLastSegment = 0, events = 0;
        forEachBlockSegment (
            midi, 512, [&] (const juce::uint8*, int, uint64_t) { ++events; },
            [&] (const BlockSegment& s) {
                segments.push_back ({ s.start, s.end });
                eventsBeforeLastSegment = events;
            });
        EXPECT_EQ (segments, c.segments) << c.name;
        EXPECT_EQ (eventsBeforeLastSegment, (int) c.events.size()) << c.name << ": every event precedes its segment";
    }
}

TEST (Processor, PreparationSetsRatesAndRamps)
{
    TemporaryHome home;
    NimboProcessor p;
    const struct
    {
        double rate;
        uint64_t ramp;
    } cases[] = { { 44100.0, 881 }, { 48000.0, 959 }, { 88200.0, 1763 }, { 96000.0, 1919 } };
    for (const auto& c : cases)
    {
        p.prepareToPlay (c.rate, 512);
        EXPECT_EQ (p.getKernel().rampSamples, c.ramp);
        EXPECT_EQ (p.getKernel().getParameterList().rampSamples, c.ramp);
        EXPECT_EQ (p.getKernel().nyquist, (float) c.rate * 0.5f);
    }
    EXPECT_EQ (p.getName(), "VORKAL Brimtal");

    // One named program that can be neither switched nor renamed.
    p.setCurrentProgram (0);
    p.changeProgramName (0, "Renamed");
    EXPECT_EQ (p.getNumPrograms(), 1);
    EXPECT_EQ (p.getCurrentProgram(), 0);
    EXPECT_EQ (p.getProgramName (0), "VORKAL Brimtal");

    EXPECT_TRUE (p.supportsMPE());
    EXPECT_EQ (p.currentPage, 1);
}

TEST (Processor, NotesStartOnTheirSampleAndBothChannelsCarryTheVoice)
{
    Rig rig;
    const auto out = rig.render (2048, 512, { { 100, juce::MidiMessage::noteOn (1, 69, 0.8f) } });
    EXPECT_EQ (peak (out, 0, 0, 100), 0.0f);
    EXPECT_GT (peak (out, 0, 100, 400), 0.01f);
    for (int i = 0; i < out.getNumSamples(); ++i)
        ASSERT_EQ (out.getSample (0, i), out.getSample (1, i));
}

// A host's bypass silences the plug-in, while the keys played meanwhile still count: once the
// bypass ends, what sounds is what is held.
TEST (Processor, WhileBypassedTheOutputIsSilentAndTheKeysStillCount)
{
    using Events = std::vector<std::pair<int, juce::MidiMessage>>;
    const auto on = [] (int note) { return juce::MidiMessage::noteOn (1, note, 0.8f); };
    const auto off = [] (int note) { return juce::MidiMessage::noteOff (1, note); };
    const auto pedal = [] (int value) { return juce::MidiMessage::controllerEvent (1, 64, value); };
    const struct
    {
        const char* name;
        bool arpeggiator;
        Events before, during;
        bool soundsAfter;
    } cases[] = {
        { "a key let go", false, { { 0, on (69) } }, { { 100, off (69) } }, false },
        { "a key held through", false, { { 0, on (69) } }, {}, true },
        { "the pedal let go of a key it held", false, { { 0, on (69) }, { 0, pedal (127) }, { 10, off (69) } }, { { 100, pedal (0) } }, false },
        { "a panic", false, { { 0, on (69) } }, { { 100, juce::MidiMessage::allNotesOff (1) } }, false },
        { "an arpeggiated chord let go", true, { { 0, on (60) }, { 0, on (64) } }, { { 100, off (60) }, { 100, off (64) } }, false },
        { "an arpeggiated chord held through", true, { { 0, on (60) }, { 0, on (64) } }, {}, true },
    };

    for (const auto& c : cases)
    {
        SCOPED_TRACE (c.name);
        Rig rig;
        setPlain (*rig.processor, "AmpRelease", 100.0f);
        setPlain (*rig.processor, "ArpeggiatorState", c.arpeggiator ? 1.0f : 0.0f);

        const auto before = rig.render (24000, 512, c.before);
        EXPECT_GT (peak (before, 0, 12000, 12000), 0.01f);
        const auto bypassed = rig.render (24000, 512, c.during, true);
        const int fade = (int) (48000.0 * PluginProcessor::bypassFadeSeconds);
        EXPECT_EQ (peak (bypassed, 0, fade, 24000 - fade), 0.0f);
        EXPECT_EQ (peak (bypassed, 1, fade, 24000 - fade), 0.0f);

        const auto after = rig.render (48000, 512);
        if (c.soundsAfter)
            EXPECT_GT (peak (after, 0, 0, 48000), 0.01f);
        else
            EXPECT_LT (peak (after, 0, 0, 48000), 1.0e-6f) << "a note let go while bypassed sounds on";
    }
}

// Each switch of the host's bypass fades the output, one step of 1 / (5 ms) a sample, instead of
// cutting it: the output is the playing signal times that gain, silent once faded out, whole once
// faded in, and a switch in the middle of a fade turns back from where the gain stands. The
// engine plays on through the bypass, so the signal is the one an instance never bypassed plays.
TEST (Processor, SwitchingTheBypassFadesTheOutput)
{
    constexpr int block = 128, length = 128 * 160;
    const int fade = (int) (48000.0 * PluginProcessor::bypassFadeSeconds);
    const auto bypassedIn = [] (int b) { return (b >= 40 && b < 80) || b == 120; }; // off, on, and a switch of one block

    const auto play = [&] (bool switching) {
        Rig rig;
        setPlain (*rig.processor, "ArpeggiatorState", 1.0f); // an arpeggiated chord: steps and gates throughout
        const int channels = rig.processor->getTotalNumOutputChannels();
        juce::AudioBuffer<float> out (channels, length), buffer (channels, block);
        for (int b = 0; b * block < length; ++b)
        {
            juce::MidiBuffer midi;
            if (b == 0)
                for (int note : { 60, 64, 67 })
                    midi.addEvent (juce::MidiMessage::noteOn (1, note, 0.8f), 0);
            if (switching && bypassedIn (b))
                rig.processor->processBlockBypassed (buffer, midi);
            else
                rig.processor->processBlock (buffer, midi);
            for (int c = 0; c < channels; ++c)
                out.copyFrom (c, b * block, buffer, c, 0, block);
        }
        return out;
    };

    const auto signal = play (false);
    const auto out = play (true);
    float gain = 1.0f, largestStep = 0.0f, signalStep = 0.0f;
    for (int i = 0; i < length; ++i)
    {
        const float target = bypassedIn (i / block) ? 0.0f : 1.0f;
        for (int c = 0; c < out.getNumChannels(); ++c)
            ASSERT_NEAR (out.getSample (c, i), signal.getSample (c, i) * gain, 1.0e-4f) << "sample " << i << ", channel " << c;
        if (gain == 0.0f)
        {
            ASSERT_EQ (out.getSample (0, i), 0.0f) << "sample " << i;
        }
        gain = target < gain ? std::max (target, gain - 1.0f / (float) fade) : std::min (target, gain + 1.0f / (float) fade);
        if (i > 0)
        {
            largestStep = std::max (largestStep, std::abs (out.getSample (0, i) - out.getSample (0, i - 1)));
            signalStep = std::max (signalStep, std::abs (signal.getSample (0, i) - signal.getSample (0, i - 1)));
        }
    }
    EXPECT_GT (signal.getMagnitude (0, 0, length), 0.05f);
    EXPECT_LE (largestStep, signalStep * 1.05f) << "no jump larger than the signal's own";
}

// Hosts report loop points also while their loop is off; the engine hears of a loop only while it
// is on.
TEST (Processor, TheHostsLoopReachesTheEngineOnlyWhileItIsOn)
{
    struct PlayHead : juce::AudioPlayHead
    {
        juce::Optional<PositionInfo> getPosition() const override
        {
            PositionInfo info;
            info.setIsPlaying (true);
            info.setPpqPosition (1.0);
            info.setIsLooping (looping);
            info.setLoopPoints (LoopPoints { 0.0, 4.0 });
            return info;
        }
        bool looping = false;
    } playHead;

    Rig rig;
    rig.processor->setPlayHead (&playHead);
    for (const bool looping : { true, false })
    {
        playHead.looping = looping;
        rig.render (512, 512);
        EXPECT_EQ (rig.processor->getKernel().transport.loopEndPpq, looping ? 4.0 : 0.0) << "looping " << looping;
    }
    rig.processor->setPlayHead (nullptr);
}

// VST3 hosts send empty blocks to deliver events and parameter changes between blocks.
TEST (Processor, AnEmptyBlockTakesItsNoteForTheNextBlock)
{
    Rig rig;
    juce::AudioBuffer<float> empty (2, 0);
    juce::MidiBuffer midi;
    midi.addEvent (juce::MidiMessage::noteOn (1, 69, 0.8f), 0);
    rig.processor->processBlock (empty, midi);
    EXPECT_TRUE (midi.isEmpty());

    const auto out = rig.render (512, 512);
    EXPECT_GT (peak (out, 0, 0, 512), 0.01f);
}

TEST (Processor, MonoLayoutRendersOneChannel)
{
    TemporaryHome home;
    NimboProcessor p;
    auto layout = p.getBusesLayout();
    layout.outputBuses.getReference (0) = juce::AudioChannelSet::mono();
    ASSERT_TRUE (p.setBusesLayout (layout));
    EXPECT_FALSE (p.checkBusesLayoutSupported ({ {}, { juce::AudioChannelSet::create5point1() } }));
    p.prepareToPlay (48000.0, 256);
    juce::AudioBuffer<float> buffer (1, 256);
    juce::MidiBuffer midi;
    midi.addEvent (juce::MidiMessage::noteOn (1, 60, 0.8f), 0);
    p.processBlock (buffer, midi);
    EXPECT_GT (buffer.getMagnitude (0, 0, 256), 0.0f);
}

TEST (Processor, ProcessBlockNeitherAllocatesNorTouchesPresets)
{
    Rig rig;
    juce::AudioBuffer<float> buffer (2, 512);
    juce::MidiBuffer midi;
    midi.ensureSize (64);
    rig.processor->processBlock (buffer, midi); // the first block

    for (int block = 0; block < 8; ++block)
    {
        midi.clear();
        midi.addEvent (juce::MidiMessage::noteOn (1, 60 + block, 0.8f), 17 * block);
        midi.addEvent (juce::MidiMessage::controllerEvent (1, 1, 100), 300);
        midi.addEvent (juce::MidiMessage::noteOff (1, 60 + block), 400);
        AllocationCounter counter;
        rig.processor->processBlock (buffer, midi);
        EXPECT_EQ (counter.count(), 0u) << "block " << block;
    }
}

// Editor listeners match IDs on whatever thread changed the parameter, the audio thread included.
TEST (Processor, ParameterIdsCompareWithoutAllocating)
{
    Rig rig;
    const juce::String filterType ("FilterType"), other ("FilterTypeX");
    AllocationCounter counter;
    const bool same = rig.processor->parameterIdEquals (filterType, 62);
    const bool longer = rig.processor->parameterIdEquals (other, 62);
    const bool elsewhere = rig.processor->parameterIdEquals (filterType, 66);
    EXPECT_EQ (counter.count(), 0u);
    EXPECT_TRUE (same);
    EXPECT_FALSE (longer);
    EXPECT_FALSE (elsewhere);
}

TEST (Processor, StateRoundTripsIntoAFreshInstance)
{
    TemporaryHome home;
    juce::MemoryBlock saved;
    std::map<juce::String, float> values;
    {
        NimboProcessor a;
        setPlain (a, "FilterCutoff", 1234.0f);
        setPlain (a, "UnisonVoiceCount", 5.0f);
        setPlain (a, "ArpeggiatorState", 1.0f);
        setPlain (a, "LfoSyncRate", 3.0f);
        saved = stateOf (a);
        for (auto* p : a.getParameters())
            if (auto* ranged = dynamic_cast<juce::RangedAudioParameter*> (p))
                values[ranged->paramID] = ranged->getValue();
        auto xml = xmlOf (saved);
        ASSERT_NE (xml, nullptr);
        EXPECT_TRUE (xml->getStringAttribute ("PresetName").equalsIgnoreCase ("Electricity"));
        EXPECT_TRUE (xml->getBoolAttribute ("HasPresetBeenModified"));
    }

    NimboProcessor b;
    EXPECT_FALSE (xmlOf (stateOf (b))->getBoolAttribute ("HasPresetBeenModified"));
    b.setStateInformation (saved.getData(), (int) saved.getSize());
    for (auto* p : b.getParameters())
    {
        if (auto* ranged = dynamic_cast<juce::RangedAudioParameter*> (p))
        {
            EXPECT_FLOAT_EQ (ranged->getValue(), values[ranged->paramID]) << ranged->paramID;
        }
    }

    const auto again = xmlOf (stateOf (b));
    EXPECT_TRUE (again->getStringAttribute ("PresetName").equalsIgnoreCase ("Electricity"));
    EXPECT_TRUE (again->getBoolAttribute ("HasPresetBeenModified"));
    // Curved parameters move in steps of 0.001 of their normalised range (0.7 % of a cutoff).
    EXPECT_NEAR (b.getKernel().getParameterValue (63), 1234.0f, 12.0f);
}

TEST (Processor, UnreadableChunksAreIgnored)
{
    Rig rig;
    auto& p = *rig.processor;
    setPlain (p, "Glide", 100.0f);
    const float otherGlide = plain (p, "Glide");
    const auto other = stateOf (p); // what the broken chunks below would load
    setPlain (p, "Glide", 321.0f);
    const float glide = plain (p, "Glide");

    const auto good = stateOf (p);
    juce::MemoryBlock wrongRoot;
    juce::AudioProcessor::copyXmlToBinary (juce::XmlElement ("Foreign"), wrongRoot);
    const char garbage[] = "this is not a state chunk at all, not even close";

    // The saved text with bytes that are not UTF-8 put in, and XML the parser must never see.
    const auto text = textOfStateChunk (other);

    const struct
    {
        const char* what;
        juce::MemoryBlock chunk;
        const char* reason;
    } chunks[] = {
        { "empty", juce::MemoryBlock(), "too short" },
        { "header only", juce::MemoryBlock (good.getData(), 8), "too short" },
        { "cut in half", juce::MemoryBlock (good.getData(), good.getSize() / 2), "not valid XML" },
        { "not binary XML", juce::MemoryBlock (garbage, sizeof (garbage)), "not binary XML" },
        { "another root", wrongRoot, "no parameters" },
        { "the root in another case", rawStateChunk (juce::String (text).replace ("Parameters", "PARAMETERS").toStdString()), "no parameters" },
        { "overlong forms in the preset name", rawStateChunk (withBytesAfter (text, "PresetName=\"", overlongForms (20))), "not UTF-8 text" },
        { "a surrogate in a value", rawStateChunk (withBytesAfter (text, "value=\"", "\xed\xa0\x80")), "not UTF-8 text" },
        { "processing instruction", rawStateChunk ("<Parameters><?x?>text</Parameters>"), "processing instructions" },
        // Found by fuzzing: JUCE's parser read past the end of the text for the reference's ";"
        // (also of an entity's name it parses again), and a repeated attribute became a property
        // held twice.
        { "a character reference cut off", rawStateChunk (text.substr (0, text.find ("PresetName=\"") + 12) + "&#x"), "character reference" },
        { "a repeated attribute", rawStateChunk (withBytesAfter (text, "<Parameters ", "PresetName=\"X\" ")), "repeats an attribute" },
        { "an ampersand before a tag", rawStateChunk ("<Parameters>&<a>&#x1;</Parameters>"), "begins none of XML's five entities" },
    };
    for (const auto& c : chunks)
    {
        EXPECT_TRUE (HostState::read (c.chunk.getData(), (int) c.chunk.getSize()).error.contains (c.reason)) << c.what;
        p.setStateInformation (c.chunk.getData(), (int) c.chunk.getSize());
        EXPECT_FLOAT_EQ (plain (p, "Glide"), glide) << c.what;
    }
    p.setStateInformation (nullptr, 100);
    rig.render (1024, 256, { { 0, juce::MidiMessage::noteOn (1, 60, 0.5f) } });

    const auto intact = rawStateChunk (text);
    p.setStateInformation (intact.getData(), (int) intact.getSize());
    EXPECT_FLOAT_EQ (plain (p, "Glide"), otherGlide);
}

TEST (Processor, TextBetweenTheElementsOfAChunkIsIgnored)
{
    Rig rig;
    auto& p = *rig.processor;
    const auto chunk = rawStateChunk ("<Parameters>text<PARAM id=\"Glide\" value=\"100\">more</PARAM></Parameters>");
    const auto state = HostState::read (chunk.getData(), (int) chunk.getSize());
    ASSERT_TRUE (state.error.isEmpty()) << state.error;
    EXPECT_EQ (state.parameters.getNumChildren(), 1);

    p.setStateInformation (chunk.getData(), (int) chunk.getSize());
    EXPECT_NEAR (plain (p, "Glide"), 100.0f, 1.0f);
}

TEST (Processor, NonFiniteValuesInAChunkBecomeDefaults)
{
    Rig rig;
    auto& p = *rig.processor;
    auto state = p.copyState();
    for (auto child : state)
    {
        if (child["id"] == "FilterCutoff")
            child.setProperty ("value", "nan", nullptr);
        if (child["id"] == "Volume")
            child.setProperty ("value", "inf", nullptr);
        if (child["id"] == "Glide")
            child.setProperty ("value", 99999.0, nullptr); // clamped
        if (child["id"] == "AmpAttack")
            child.setProperty ("value", "1e99999999999", nullptr); // found by fuzzing: JUCE's reader overflowed
    }
    juce::MemoryBlock chunk;
    juce::AudioProcessor::copyXmlToBinary (*state.createXml(), chunk);
    p.setStateInformation (chunk.getData(), (int) chunk.getSize());

    EXPECT_NEAR (plain (p, "FilterCutoff"), 6000.0f, 42.0f); // one 0.001 step of the curve
    EXPECT_NEAR (plain (p, "Volume"), -6.0f, 0.01f);
    EXPECT_NEAR (plain (p, "Glide"), 4000.0f, 0.01f);
    EXPECT_NEAR (plain (p, "AmpAttack"), p.getKernel().getParameterList().findParameter ("AmpAttack")->defaultValue, 1.0f);
    const auto out = rig.render (4096, 512, { { 0, juce::MidiMessage::noteOn (1, 60, 0.5f) } });
    for (int i = 0; i < out.getNumSamples(); ++i)
        ASSERT_TRUE (std::isfinite (out.getSample (0, i)));
}

TEST (Processor, RandomiseIsOneUndoStep)
{
    Rig rig;
    auto& p = *rig.processor;
    const auto before = p.copyState();
    p.randomise();
    EXPECT_FALSE (p.copyState().isEquivalentTo (before));
    EXPECT_NEAR (plain (p, "Volume"), -6.0f, 0.05f);
    EXPECT_GE (plain (p, "FilterCutoff"), 1499.0f);
    p.undoManager.undo();
    EXPECT_TRUE (p.copyState().isEquivalentTo (before));
}

// A restored state starts the edit history afresh; restored on a host's own thread, at the
// processor's next tick on the message thread, which alone touches the history.
TEST (Processor, ARestoredStateClearsTheEditHistoryFromWhicheverThread)
{
    Rig rig;
    auto& p = *rig.processor;
    juce::MemoryBlock chunk;
    p.getStateInformation (chunk);
    const auto edit = [&p] {
        p.undoManager.beginNewTransaction();
        auto& volume = hostParameter (p, "Volume");
        ParameterEdit::apply (&p.undoManager, volume, volume.getValue() * 0.5f);
        ASSERT_TRUE (p.undoManager.canUndo());
    };

    edit();
    p.setStateInformation (chunk.getData(), (int) chunk.getSize());
    EXPECT_FALSE (p.undoManager.canUndo());

    edit();
    std::thread ([&] { p.setStateInformation (chunk.getData(), (int) chunk.getSize()); }).join();
    EXPECT_TRUE (runMessageLoopUntil ([&p] { return ! p.undoManager.canUndo(); }, 5000));
}

// A preset may hold values between a parameter's steps (the default arpeggiator rate of 250 ms
// is one): the state keeps what the parameters took, so flushing it after an undo adds no undo
// step of its own and the redo survives; the editor reads a host change at once.
TEST (Processor, APresetLoadLeavesTheParametersOwnValuesInTheState)
{
    Rig rig;
    auto& p = *rig.processor;
    auto state = p.copyState();
    for (auto child : state)
    {
        const auto& range = p.parameters.getParameter (child.getProperty ("id").toString())->getNormalisableRange();
        child.setProperty ("value", range.start + 0.37771 * (range.end - range.start), nullptr);
    }
    state.getChildWithProperty ("id", "ArpeggiatorFreeRate").setProperty ("value", 250.0, nullptr);
    p.loadState (state);
    for (auto* parameter : p.getKernel().getParameterList().parameters)
    {
        const juce::String id (parameter->id);
        const auto node = p.parameters.state.getChildWithProperty ("id", id);
        EXPECT_EQ ((float) node.getProperty ("value"), p.parameters.getRawParameterValue (id)->load()) << id;
    }

    const float rate = plain (p, "ArpeggiatorFreeRate");
    EXPECT_NE (rate, 250.0f) << "250 ms lies between two steps of the rate";
    p.undoManager.beginNewTransaction();
    auto& freeRate = hostParameter (p, "ArpeggiatorFreeRate");
    ParameterEdit::apply (&p.undoManager, freeRate, freeRate.convertTo0to1 (500.0f)); // as the editor edits
    p.copyState();
    p.undoManager.undo();
    p.copyState();
    EXPECT_EQ (plain (p, "ArpeggiatorFreeRate"), rate);
    EXPECT_FALSE (p.undoManager.canUndo());
    ASSERT_TRUE (p.undoManager.canRedo());
    p.undoManager.redo();
    EXPECT_NEAR (plain (p, "ArpeggiatorFreeRate"), 500.0f, 2.0f);

    setPlain (p, "UnisonVoiceCount", 5.0f);
    EXPECT_EQ (p.getParameterValue (8), 5.0f);
}

TEST (Processor, FavouritesStoredByOneInstanceAreReadByTheNext)
{
    TemporaryHome home;
    juce::String favourite;
    {
        NimboProcessor a;
        auto& manager = a.getPresetManager();
        auto* preset = manager.presets.at (3);
        favourite = preset->name;
        manager.setFavourite (preset, true);
    }
    expectEverythingStored();
    NimboProcessor b;
    b.getPresetManager().refreshListIfChanged();
    bool found = false;
    for (auto* preset : b.getPresetManager().presets)
        if (preset->name == favourite)
            found = preset->favourite;
    EXPECT_TRUE (found);
}

namespace
{
Preset* presetNamed (NimboProcessor& p, const juce::String& name)
{
    for (auto* preset : p.getPresetManager().presets)
        if (preset->name == name)
            return preset;
    ADD_FAILURE() << "no preset " << name;
    return nullptr;
}

// The names of the favourites a new instance shows, in order, once every change this process
// queued is stored.
juce::String favouritesOfANewInstance()
{
    expectEverythingStored();
    NimboProcessor p;
    juce::StringArray names;
    for (auto* preset : p.getPresetManager().presets)
        if (preset->favourite)
            names.add (preset->name);
    return names.joinIntoString (", ");
}

const char* const starsVariable = "BRIMTAL_TEST_STARS";
const char* const clickedVariable = "BRIMTAL_TEST_CLICKED"; // a file made once the stars are clicked

// This test binary started again, as an instance in a process of its own: it stars the presets
// named (a store for each), then ends.
std::unique_ptr<juce::ChildProcess> starInAnotherProcess (const juce::String& names)
{
    setenv (starsVariable, names.toRawUTF8(), 1);
    auto child = std::make_unique<juce::ChildProcess>();
    const auto started = child->start (juce::StringArray { juce::File::getSpecialLocation (juce::File::currentExecutableFile).getFullPathName(),
                                                           "--gtest_filter=Processor.StarsInAnotherProcess" });
    unsetenv (starsVariable);
    EXPECT_TRUE (started);
    return child;
}

void expectPassed (juce::ChildProcess& child)
{
    const auto output = child.readAllProcessOutput();
    EXPECT_TRUE (output.contains ("[  PASSED  ] 1 test")) << output;
    EXPECT_EQ (child.getExitCode(), 0u);
}

// A click on a preset's star in the browser.
void click (NimboProcessor& p, const juce::String& name, bool on)
{
    p.getPresetManager().setFavourite (presetNamed (p, name), on);
}

// The stored favourites, one line each, in order.
juce::StringArray storedFavourites()
{
    auto lines = juce::StringArray::fromLines (SettingsFile::read (PluginProcessor::settingsOptions().getDefaultFile()).values["favourites"]);
    lines.removeEmptyStrings();
    lines.sort (false);
    return lines;
}

bool isStored (const juce::String& line, int milliseconds = 60000)
{
    return runMessageLoopUntil ([&line] { return storedFavourites().contains (line); }, milliseconds);
}
} // namespace

// Only as a child of the tests below: clicks the stars named ("-NAME" clears one), then ends.
TEST (Processor, StarsInAnotherProcess)
{
    const char* names = std::getenv (starsVariable);
    if (names == nullptr)
        GTEST_SKIP() << "runs as a process of its own, started by the tests of favourites shared with other processes";
    NimboProcessor p;
    for (const auto& name : juce::StringArray::fromTokens (names, ",", ""))
        click (p, name.trimCharactersAtStart ("-"), ! name.startsWith ("-"));
    if (const char* clicked = std::getenv (clickedVariable))
    {
        EXPECT_TRUE (juce::File (clicked).create());
    }
    // Longer than the other tests wait: the test may hold this process stopped meanwhile.
    EXPECT_TRUE (SettingsStore::waitUntilAllStored (180000));
}

// Hosts that run each plug-in in a process of its own: a star set in another process is kept by
// an instance that was open all along and then stars one of its own, and processes starring at
// the same time lose none of each other's stars.
TEST (Processor, FavouritesAreSharedWithOtherProcesses)
{
    TemporaryHome home;
    expectPassed (*starInAnotherProcess ("REESE"));
    {
        NimboProcessor open;
        expectPassed (*starInAnotherProcess ("GROWL"));
        click (open, "WOBBLE", true);
    }
    EXPECT_EQ (favouritesOfANewInstance(), "GROWL, REESE, WOBBLE");

    const juce::StringArray together[] = {
        { "ACID LINE", "DEEP PULSE", "DUSTY BASS", "FRETLESS", "OCTAVE JUMPER" },
        { "BELL PLUCK", "BRASS STAB", "ELECTRICITY", "GLASS KEYS", "HOLLOW PULSE" },
        { "BREATHING CHOIR", "DARK DRONE", "GLASS PAD", "LASER", "RISER" },
        { "BUBBLE ARP", "CLOCKWORK", "FREE RUNNER", "PING PONG BASS", "STEPPER" },
    };
    std::vector<std::unique_ptr<juce::ChildProcess>> children;
    juce::StringArray expected { "GROWL", "REESE", "WOBBLE" };
    for (const auto& names : together)
    {
        children.push_back (starInAnotherProcess (names.joinIntoString (",")));
        expected.addArray (names);
    }
    for (auto& child : children)
        expectPassed (*child);
    expected.sort (false);
    EXPECT_EQ (favouritesOfANewInstance(), expected.joinIntoString (", "));
}

// Another writer holds the settings file's lock (a session storing on a slow disk, another
// process): a star clicked meanwhile shows at once, stays with the process when its instance
// closes, and is stored as soon as the lock is free.
TEST (Processor, AStarClickedWhileTheLockIsHeldElsewhereIsStoredOnceItFrees)
{
    TemporaryHome home;
    const auto file = PluginProcessor::settingsOptions().getDefaultFile();
    ASSERT_TRUE (file.getParentDirectory().createDirectory());
    auto held = std::make_unique<SettingsFileLock> (file);
    ASSERT_TRUE (held->isHeld());

    juce::String line;
    {
        NimboProcessor p;
        auto* laser = presetNamed (p, "LASER");
        line = laser->directory->name + "/LASER";
        click (p, "LASER", true);
        EXPECT_TRUE (laser->favourite);
    }
    EXPECT_FALSE (storedFavourites().contains (line));

    held = nullptr;
    EXPECT_TRUE (isStored (line));
    EXPECT_EQ (favouritesOfANewInstance(), "LASER");
}

// A's star waits for a lock held elsewhere; then another process clicks the same star. The last
// click is what is stored, whichever process made it: a clear after A's set is not undone when
// A closes, and A's clear after the other's set is stored although A then shows what it read.
TEST (Processor, TheLastClickIsStoredWhicheverProcessMadeIt)
{
    const struct
    {
        const char* star;
        const char* elsewhere; // the other process's clicks
        bool clearedByA;       // A clicks the star off after them
    } cases[] = {
        { "LASER", "LASER,-LASER", false },
        { "RISER", "RISER", true },
    };
    for (const auto& c : cases)
    {
        SCOPED_TRACE (c.star);
        TemporaryHome home;
        const auto file = PluginProcessor::settingsOptions().getDefaultFile();
        ASSERT_TRUE (file.getParentDirectory().createDirectory());
        {
            auto held = std::make_unique<SettingsFileLock> (file);
            ASSERT_TRUE (held->isHeld());
            NimboProcessor a;
            const auto line = presetNamed (a, c.star)->directory->name + "/" + c.star;
            click (a, c.star, true);
            held = nullptr;
            EXPECT_TRUE (isStored (line, 20000));

            expectPassed (*starInAnotherProcess (c.elsewhere));
            if (c.clearedByA)
                click (a, c.star, false);
        }
        EXPECT_EQ (favouritesOfANewInstance(), "");
    }
}

// A third writer holds the lock while process A clicks a star and process B then clicks it the
// other way. Whichever of the two stores first once the lock frees (the other is held back by
// stopping it), B's click is what stays: A's earlier click, stored after it, changes nothing.
TEST (Processor, TheLastClickWinsWhicheverProcessStoresFirst)
{
    for (const bool setFirst : { true, false })
    {
        for (const bool aStoresLast : { true, false })
        {
            SCOPED_TRACE (juce::String (setFirst ? "set, then cleared" : "cleared, then set") + (aStoresLast ? "; A stores last" : "; B stores last"));
            TemporaryHome home;
            const auto file = PluginProcessor::settingsOptions().getDefaultFile();
            if (! setFirst)
            {
                expectPassed (*starInAnotherProcess ("GROWL"));
                ASSERT_TRUE (storedFavourites().contains ("LOW END/GROWL"));
            }
            ASSERT_TRUE (file.getParentDirectory().createDirectory());
            auto held = std::make_unique<SettingsFileLock> (file);
            ASSERT_TRUE (held->isHeld());

            auto clickElsewhere = [&home] (const char* stars, const char* marker) {
                const auto clicked = home.folder.getChildFile (marker);
                auto process = std::make_unique<OtherProcess> ("Processor.StarsInAnotherProcess",
                                                               std::map<std::string, std::string> {
                                                                   { starsVariable, stars },
                                                                   { clickedVariable, clicked.getFullPathName().toStdString() } });
                EXPECT_TRUE (runMessageLoopUntil ([&clicked] { return clicked.exists(); }));
                return process;
            };
            auto a = clickElsewhere (setFirst ? "GROWL" : "-GROWL", "a clicked");
            auto b = clickElsewhere (setFirst ? "-GROWL" : "GROWL", "b clicked");

            auto& last = aStoresLast ? *a : *b;
            auto& first = aStoresLast ? *b : *a;
            last.stop();
            held = nullptr;
            EXPECT_TRUE (first.finish()) << first.log();
            EXPECT_TRUE (last.finish()) << last.log();
            EXPECT_EQ (storedFavourites().contains ("LOW END/GROWL"), ! setFirst);
        }
    }
}

namespace
{
// A process at its limit of threads, for as long as the object lives or until allow(): every
// thread the plug-in starts fails to start.
class NoThreads
{
public:
    NoThreads()
    {
        refusing = true;
        ThreadStarter::setGate (refuseWhileRefusing);
    }
    ~NoThreads() { ThreadStarter::setGate (nullptr); }

    void allow() { refusing = false; }
    static int started (const char* what) { return startedOf (what); }

private:
    static bool refuseWhileRefusing (const char* what)
    {
        if (refusing)
            return false;
        const std::lock_guard<std::mutex> lock (startsLock);
        ++starts()[what];
        return true;
    }
    static int startedOf (const char* what)
    {
        const std::lock_guard<std::mutex> lock (startsLock);
        return starts()[what];
    }
    static std::map<std::string, int>& starts()
    {
        static std::map<std::string, int> counts;
        return counts;
    }

    static inline std::atomic<bool> refusing { false };
    static inline std::mutex startsLock;
};

// A preset whose categories only the categories task reads: 70 MiB of other presets before it
// pass what one scan of the user presets reads.
void writePresetsPastTheScansBudget (const juce::File& folder)
{
    ASSERT_TRUE (folder.createDirectory());
    const std::string big = "<plist><dict><key>Notes</key><string>" + std::string (1000000, 'n') + "</string><key>Volume</key><real>-12</real></dict></plist>";
    const auto first = folder.getChildFile ("Big 00.nbprs");
    ASSERT_TRUE (first.replaceWithData (big.data(), big.size()));
    for (int i = 1; i < 70; ++i)
        ASSERT_EQ (::link (first.getFullPathName().toRawUTF8(), folder.getChildFile ("Big " + juce::String (i).paddedLeft ('0', 2) + ".nbprs").getFullPathName().toRawUTF8()), 0);
    ASSERT_TRUE (folder.getChildFile ("Zz Mine.nbprs").replaceWithText ("<plist><dict><key>Categories</key><array><string>bass</string></array><key>Volume</key><real>-12</real></dict></plist>"));
}

std::vector<juce::String> categoriesOf (NimboProcessor& p, const juce::String& name)
{
    // Read once the categories task has ended.
    for (auto& task : p.getPresetManager().tasks)
        EXPECT_EQ (task.wait_for (std::chrono::seconds (120)), std::future_status::ready);
    const auto* preset = presetNamed (p, name);
    return preset != nullptr ? preset->categories : std::vector<juce::String> {};
}
} // namespace

// Every place the plug-in starts a thread, while none can start (a process at its user's or its
// cgroup's limit of threads, or out of memory): the host's process goes on, what the thread was
// for waits, and it is done once threads start again, by the processor's timer, without another
// click.
TEST (Processor, AThreadThatCannotStartLeavesItsWorkWaitingUntilOneCan)
{
    // In the row's home.
    auto settings = [] { return PluginProcessor::settingsOptions().getDefaultFile(); };
    const char* const writer = "the settings file's writer";
    struct Row
    {
        const char* what;
        const char* thread;
        std::function<void (TemporaryHome&)> before;       // with threads
        std::function<void (NimboProcessor&)> meanwhile;   // without, on an instance made with threads
        std::function<bool (NimboProcessor&)> done;
    };
    const Row rows[] = {
        { "a star clicked", writer, nullptr, [] (NimboProcessor& p) { click (p, "LASER", true); },
          [] (NimboProcessor&) { return storedFavourites().contains ("ATMOSPHERE/LASER"); } },
        { "an instance made on a first run", writer, nullptr, nullptr,
          [&settings] (NimboProcessor&) { return SettingsFile::read (settings()).values["pluginName"] == "VORKAL Brimtal"; } },
        { "an instance made over a damaged settings file", writer,
          [&settings] (TemporaryHome&) { ASSERT_TRUE (settings().getParentDirectory().createDirectory() && settings().replaceWithText ("<PROPERTIES><VALUE")); },
          nullptr,
          [&settings] (NimboProcessor&) {
              return settings().getSiblingFile (settings().getFileName() + ".damaged").existsAsFile()
                     && SettingsFile::read (settings()).condition == SettingsFile::Condition::readable;
          } },
        { "the categories task", "the categories of the presets", [] (TemporaryHome& home) { writePresetsPastTheScansBudget (home.userPresets()); },
          nullptr, [] (NimboProcessor& p) { return categoriesOf (p, "ZZ MINE") == std::vector<juce::String> { "bass" }; } },
    };
    for (const auto& row : rows)
    {
        SCOPED_TRACE (row.what);
        TemporaryHome home;
        if (row.before != nullptr)
            row.before (home);
        std::unique_ptr<NimboProcessor> p;
        if (row.meanwhile != nullptr)
        {
            p = std::make_unique<NimboProcessor>();
            expectEverythingStored();
        }
        NoThreads noThreads;
        if (p == nullptr)
            p = std::make_unique<NimboProcessor>();
        else
            row.meanwhile (*p);

        runMessageLoop (100);
        const auto startsBefore = NoThreads::started (row.thread);
        EXPECT_FALSE (row.done (*p));

        noThreads.allow();
        EXPECT_TRUE (runMessageLoopUntil ([&] { return NoThreads::started (row.thread) > startsBefore; }));
        EXPECT_TRUE (runMessageLoopUntil ([&] { return row.done (*p); }));
        p = nullptr;
        expectEverythingStored();
    }
}

// Making an instance reads the settings file once, on the thread that makes it (a slow network
// home makes each read cost); whatever it shows first comes from that read.
TEST (Processor, MakingAnInstanceReadsTheSettingsFileOnce)
{
    TemporaryHome home;
    expectPassed (*starInAnotherProcess ("LASER"));
    const auto file = PluginProcessor::settingsOptions().getDefaultFile();
    const int watch = inotify_init1 (IN_NONBLOCK);
    // Closes watched too: inotify takes two opens in a row for one.
    ASSERT_GE (inotify_add_watch (watch, file.getFullPathName().toRawUTF8(), IN_OPEN | IN_CLOSE), 0);
    {
        NimboProcessor p;
        EXPECT_TRUE (presetNamed (p, "LASER")->favourite);

        int opened = 0;
        alignas (inotify_event) char events[4096];
        for (ssize_t n; (n = ::read (watch, events, sizeof (events))) > 0;)
            for (ssize_t at = 0; at < n; at += (ssize_t) sizeof (inotify_event) + reinterpret_cast<inotify_event*> (events + at)->len)
                opened += (reinterpret_cast<inotify_event*> (events + at)->mask & IN_OPEN) != 0 ? 1 : 0;
        EXPECT_EQ (opened, 1);
    }
    ::close (watch);
}

TEST (Processor, ASettingsFileThatIsNotUtf8IsSetAsideAndReplaced)
{
    TemporaryHome home;
    const auto file = PluginProcessor::settingsOptions().getDefaultFile();
    ASSERT_TRUE (file.getParentDirectory().createDirectory());

    // JUCE's compressed binary form, holding a favourite whose name has overlong forms in it.
    const std::string line = "MOTION/" + overlongForms (20) + "\n";
    juce::MemoryOutputStream values;
    values.writeInt (1);
    values.write ("favourites", 11);
    values.write (line.c_str(), line.size() + 1);
    juce::MemoryOutputStream written;
    written.write ("CPRP", 4);
    {
        juce::GZIPCompressorOutputStream zipped (written, 9);
        zipped.write (values.getData(), values.getDataSize());
    }
    const auto unreadable = written.getMemoryBlock();
    auto writeUnreadable = [&] { ASSERT_TRUE (file.replaceWithData (unreadable.getData(), unreadable.getSize())); };
    auto keptAside = [&] (int n) {
        const auto aside = file.getParentDirectory().findChildFiles (juce::File::findFiles, false, "*.damaged*");
        EXPECT_EQ (aside.size(), n);
        for (const auto& f : aside)
        {
            juce::MemoryBlock kept;
            f.loadFileAsData (kept);
            EXPECT_EQ (kept, unreadable) << f.getFileName();
        }
    };

    writeUnreadable();
    EXPECT_TRUE (SettingsFile::read (file).error.contains ("not UTF-8 text"));
    juce::String favourite;
    {
        NimboProcessor p;
        expectEverythingStored();
        keptAside (1);
        EXPECT_EQ (SettingsFile::read (file).condition, SettingsFile::Condition::readable) << "a fresh file took its place";

        auto& manager = p.getPresetManager();
        auto* preset = manager.presets.at (3);
        favourite = preset->name;
        manager.setFavourite (preset, true);
        expectEverythingStored();

        // Turned unreadable while the instance runs: the favourites it holds take its place.
        // The same bytes are kept aside once.
        writeUnreadable();
        p.reloadFavourites();
        EXPECT_TRUE (preset->favourite);
        expectEverythingStored();
        keptAside (1);
        EXPECT_EQ (SettingsFile::read (file).condition, SettingsFile::Condition::readable);
    }

    NimboProcessor next;
    next.getPresetManager().refreshListIfChanged();
    std::vector<juce::String> favourites;
    for (auto* preset : next.getPresetManager().presets)
        if (preset->favourite)
            favourites.push_back (preset->name);
    EXPECT_EQ (favourites, std::vector<juce::String> { favourite });
}

namespace
{
struct RecordingDelegate : public InstrumentProcessorDelegate
{
    void handleNoteOn (int note, bool) override { notesOn.push_back (note); }
    void handleNoteOff (int note, bool) override { notesOff.push_back (note); }
    void handlePitchWheel (float v) override { wheel = v; }
    void handleModWheel (float v) override { mod = v; }
    std::vector<int> notesOn, notesOff;
    float wheel = -1.0f, mod = -1.0f;
};

// A processor with a delegate registered, as an open editor's keyboard would be.
struct DelegateRig : Rig
{
    DelegateRig()
    {
        delegate.notesOn.reserve (8);
        delegate.notesOff.reserve (8);
        processor->setProcessorDelegate (&delegate);
    }
    ~DelegateRig() { processor->setProcessorDelegate (nullptr); }

    RecordingDelegate delegate;
};
} // namespace

TEST (Processor, DelegateSeesNotesAndChannelOneWheels)
{
    DelegateRig rig;
    auto& delegate = rig.delegate;
    rig.render (512, 512,
                { { 0, juce::MidiMessage::noteOn (3, 64, (juce::uint8) 64) },
                  { 10, juce::MidiMessage::pitchWheel (3, 0) },
                  { 20, juce::MidiMessage::controllerEvent (1, 1, 127) },
                  { 30, juce::MidiMessage::noteOn (3, 64, (juce::uint8) 0) } });
    EXPECT_EQ (delegate.notesOn, std::vector<int> { 64 });
    EXPECT_EQ (delegate.notesOff, std::vector<int> { 64 });
    EXPECT_EQ (delegate.wheel, -1.0f); // bend on channel 3 reaches only the engine
    EXPECT_EQ (delegate.mod, 1.0f);
}

TEST (Processor, DelegateSeesTheKeysThatChannelModeMessagesLetGo)
{
    DelegateRig rig;
    auto& delegate = rig.delegate;
    rig.render (512, 512,
                { { 0, juce::MidiMessage::noteOn (2, 60, (juce::uint8) 100) },
                  { 0, juce::MidiMessage::noteOn (3, 64, (juce::uint8) 100) },
                  { 0, juce::MidiMessage::noteOn (3, 67, (juce::uint8) 100) },
                  { 10, juce::MidiMessage::pitchWheel (1, 0) },
                  { 20, juce::MidiMessage::allNotesOff (4) },    // holds nothing
                  { 30, juce::MidiMessage::allNotesOff (3) },
                  { 40, juce::MidiMessage::controllerEvent (1, 1, 127) },
                  { 50, juce::MidiMessage::controllerEvent (1, 121, 0) } });
    EXPECT_EQ (delegate.notesOff, (std::vector<int> { 64, 67 }));
    EXPECT_EQ (delegate.mod, 0.0f);
    EXPECT_NEAR (delegate.wheel, 0.5f, 1e-4f);

    delegate.notesOff.clear();
    rig.render (512, 512, { { 0, juce::MidiMessage::noteOn (5, 72, (juce::uint8) 100) }, { 100, juce::MidiMessage::allSoundOff (9) } });
    EXPECT_EQ (delegate.notesOff, (std::vector<int> { 60, 72 }));
}

TEST (Processor, ClosingEditorsNeverSeeCallsAfterTheyAreGone)
{
    Rig rig;
    std::atomic<bool> running { true };
    std::thread audio ([&] {
        juce::AudioBuffer<float> buffer (2, 64);
        juce::MidiBuffer midi;
        midi.ensureSize (256);
        int note = 0;
        while (running)
        {
            midi.clear();
            midi.addEvent (juce::MidiMessage::noteOn (1, 40 + note % 40, 0.5f), 0);
            midi.addEvent (juce::MidiMessage::noteOff (1, 40 + note % 40), 32);
            ++note;
            rig.processor->processBlock (buffer, midi);
        }
    });

    for (int i = 0; i < 300; ++i)
    {
        auto delegate = std::make_unique<RecordingDelegate>();
        delegate->notesOn.reserve (100000);
        delegate->notesOff.reserve (100000);
        rig.processor->setProcessorDelegate (delegate.get());
        std::this_thread::yield();
        rig.processor->setProcessorDelegate (nullptr);
        delegate.reset(); // freed at once: the processor must no longer touch it
    }
    running = false;
    audio.join();
}

namespace
{
// A text with its ASCII letters in capitals or in small letters, as a person types it: not by
// the C library, whose mapping follows the locale under test.
juce::String inAsciiCase (const juce::String& text, bool capitals)
{
    juce::String result;
    for (auto p = text.getCharPointer(); ! p.isEmpty();)
    {
        auto c = p.getAndAdvance();
        if (capitals && c >= 'a' && c <= 'z')
            c -= 'a' - 'A';
        else if (! capitals && c >= 'A' && c <= 'Z')
            c += 'a' - 'A';
        result += c;
    }
    return result;
}

bool isChoice (const Parameter& p)
{
    return ! p.labels.empty() || p.textFunction != nullptr || p.hasValueList() || p.unit == unitOnOff;
}
} // namespace

// A host on a Turkish or Azerbaijani desktop sets a locale whose case mapping turns i into İ and
// I into ı. Nothing changes by it: the factory names, the initial preset, a session and a star
// saved in the C locale, a user's category written in capitals (and SAVE of it), and choices typed
// in capitals or in small letters through the host's text road.
TEST (Processor, NamesCategoriesStarsAndTypedTextsAreTheSameInATurkishLocale)
{
    TemporaryHome home;
    const auto lofi = home.userPresets().getChildFile ("Lofi Keys.nbprs");
    ASSERT_TRUE (lofi.getParentDirectory().createDirectory());
    ASSERT_TRUE (lofi.replaceWithText ("<plist><dict><key>Categories</key><array><string>LOFI</string></array>"
                                       "<key>Volume</key><real>-12</real></dict></plist>"));
    const auto namesOf = [] (NimboProcessor& p) {
        juce::StringArray names;
        for (auto* preset : p.getPresetManager().presets)
            names.add (preset->name);
        return names;
    };

    juce::StringArray namesInC;
    juce::MemoryBlock session;
    {
        NimboProcessor c;
        namesInC = namesOf (c);
        click (c, "TRIPLET RUN", true);
        ASSERT_TRUE (c.getPresetManager().selectPresetByName ("Acid Line", true));
        session = stateOf (c);
    }
    expectEverythingStored();
    ASSERT_TRUE (namesInC.contains ("ELECTRICITY"));

    for (const char* locale : { "tr_TR.UTF-8", "az_AZ.UTF-8" })
    {
        SCOPED_TRACE (locale);
        const ScopedLocale inForce (locale);
        ASSERT_TRUE (inForce.isSet()) << "neither installed nor made with localedef";

        NimboProcessor p;
        auto& manager = p.getPresetManager();
        EXPECT_EQ (namesOf (p), namesInC);
        EXPECT_EQ (manager.currentPresetName ({}), "ELECTRICITY");
        p.setStateInformation (session.getData(), (int) session.getSize());
        EXPECT_EQ (manager.currentPresetName ({}), "ACID LINE");
        manager.refreshListIfChanged();
        auto* triplet = presetNamed (p, "TRIPLET RUN");
        ASSERT_NE (triplet, nullptr);
        EXPECT_TRUE (triplet->favourite);

        auto* keys = presetNamed (p, "LOFI KEYS");
        ASSERT_NE (keys, nullptr);
        EXPECT_EQ (manager.getCategories (keys), std::vector<juce::String> { "lofi" });
        ASSERT_TRUE (manager.saveOverUserPreset (keys)) << manager.lastError;
        EXPECT_TRUE (lofi.loadFileAsString().contains ("<string>lofi</string>")) << lofi.loadFileAsString();

        int choices = 0;
        for (const auto* parameter : p.getKernel().getParameterList().parameters)
        {
            if (! isChoice (*parameter))
                continue;
            auto& host = hostParameter (p, parameter->id.c_str());
            juce::StringArray shown;
            for (int i = (int) std::ceil (parameter->minimum); i <= (int) std::floor (parameter->maximum); ++i)
            {
                const auto text = juce::String::fromUTF8 (parameter->getText ((float) i).c_str());
                if (shown.contains (inAsciiCase (text, false)))
                    continue; // a text shown twice stands for its first value
                shown.add (inAsciiCase (text, false));
                for (const bool capitals : { true, false })
                {
                    ++choices;
                    EXPECT_EQ (host.getValueForText (inAsciiCase (text, capitals)), host.convertTo0to1 ((float) i))
                        << parameter->id << " \"" << inAsciiCase (text, capitals) << "\"";
                }
            }
        }
        EXPECT_GT (choices, 400);
    }
}

// A session remembers which file it had loaded: of two user presets whose files' names differ
// only in case, both listed as PAD, the one it had. The name stays where releases that know no
// more than the name read it, and a chunk without the file (as they save it) finds a PAD.
TEST (Processor, ASessionReopensOnTheFileItHadLoaded)
{
    TemporaryHome home;
    for (const char* name : { "PAD", "pad" })
    {
        const auto file = home.userPresets().getChildFile (juce::String (name) + ".nbprs");
        ASSERT_TRUE (file.getParentDirectory().createDirectory());
        ASSERT_TRUE (file.replaceWithText ("<plist><dict><key>Volume</key><real>-9</real></dict></plist>"));
    }
    const auto loadedFile = [] (NimboProcessor& p) {
        const auto* current = p.getPresetManager().getCurrentPreset();
        return current != nullptr && current->kind == userFile ? juce::File (current->path).getFileName() : juce::String();
    };

    for (const char* file : { "PAD.nbprs", "pad.nbprs" })
    {
        SCOPED_TRACE (file);
        juce::MemoryBlock session;
        {
            NimboProcessor a;
            for (auto* preset : a.getPresetManager().presets)
            {
                if (preset->kind == userFile && juce::File (preset->path).getFileName() == file)
                {
                    ASSERT_TRUE (a.getPresetManager().loadPreset (preset));
                }
            }
            ASSERT_EQ (loadedFile (a), file);
            session = stateOf (a);
        }
        const auto xml = xmlOf (session);
        ASSERT_NE (xml, nullptr);
        EXPECT_EQ (xml->getStringAttribute ("PresetName"), "PAD");
        EXPECT_EQ (xml->getStringAttribute ("PresetFile"), file);

        NimboProcessor b;
        b.setStateInformation (session.getData(), (int) session.getSize());
        EXPECT_EQ (loadedFile (b), file);
        EXPECT_EQ (xmlOf (stateOf (b))->getStringAttribute ("PresetFile"), file) << "saved again as it was";
        EXPECT_FALSE (b.parameters.copyState().hasProperty ("PresetFile")) << "not part of the parameters";

        xml->removeAttribute ("PresetFile");
        juce::MemoryBlock older;
        juce::AudioProcessor::copyXmlToBinary (*xml, older);
        NimboProcessor c;
        c.setStateInformation (older.getData(), (int) older.getSize());
        EXPECT_EQ (c.getPresetManager().currentPresetName ({}), "PAD");
    }
}
