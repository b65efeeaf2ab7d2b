// The built VST3 bundle in JUCE's VST3 host, as a DAW sees it: description, parameters, and
// MIDI in, sound out at every block size and sample rate a host may use.

#include "HostedTestSupport.h"
#include "juce/TemporaryHome.h"

#include <gtest/gtest.h>
#include <pluginterfaces/vst/ivstcomponent.h>
#include <pluginterfaces/vst/ivstunits.h>

namespace
{
// The names in the plug-in's program list, read as a VST3 host reads them: JUCE's host lists
// programs only for plug-ins with more than one, so this asks the component itself.
juce::StringArray programNames (juce::AudioPluginInstance& plugin)
{
    struct Visitor : juce::ExtensionsVisitor
    {
        void visitVST3Client (const VST3Client& client) override
        {
            Steinberg::Vst::IUnitInfo* units = nullptr;
            auto* component = client.getIComponentPtr();
            if (component == nullptr
                || component->queryInterface (Steinberg::Vst::IUnitInfo::iid, (void**) &units) != Steinberg::kResultOk)
                return;

            Steinberg::Vst::ProgramListInfo list {};
            if (units->getProgramListCount() > 0 && units->getProgramListInfo (0, list) == Steinberg::kResultOk)
            {
                for (Steinberg::int32 i = 0; i < list.programCount; ++i)
                {
                    Steinberg::Vst::String128 name {};
                    if (units->getProgramName (list.id, i, name) == Steinberg::kResultOk)
                        names.add (juce::String (juce::CharPointer_UTF16 ((const juce::CharPointer_UTF16::CharType*) name)));
                }
            }
            units->release();
        }

        juce::StringArray names;
    } visitor;

    plugin.getExtensions (visitor);
    return visitor.names;
}

void setPlain (juce::AudioPluginInstance& plugin, const char* id, float plain)
{
    NimboParameterList table;
    auto* host = hosted::parameterNamed (plugin, id);
    ASSERT_NE (host, nullptr) << id;
    host->setValueNotifyingHost (hosted::hostValueFor (*table.findParameter (id), plain));
}

// One band-limited triangle, no filter, no modulation: its zero crossings give the pitch.
void plainTone (juce::AudioPluginInstance& plugin)
{
    for (const char* off : { "Osc1SquareGain", "Osc1SawtoothGain", "Osc1NoiseGain", "Osc2Gain" })
        setPlain (plugin, off, -90.0f);
    setPlain (plugin, "Osc1TriangleGain", 0.0f);
    setPlain (plugin, "FilterState", 0.0f);
    setPlain (plugin, "Glide", 0.0f);
    setPlain (plugin, "UnisonVoiceCount", 1.0f);
    setPlain (plugin, "ArpeggiatorState", 0.0f);
    setPlain (plugin, "AmpSustain", 1.0f);
}
} // namespace

TEST (HostedPlugin, LoadsAsAnInstrumentWithOneOutputBus)
{
    TemporaryHome home;
    auto host = hosted::load();
    ASSERT_NE (host, nullptr);

    auto& plugin = host->instance();
    EXPECT_EQ (plugin.getName(), "VORKAL Brimtal");
    EXPECT_TRUE (plugin.acceptsMidi());
    EXPECT_FALSE (plugin.producesMidi());
    EXPECT_EQ (plugin.getTotalNumInputChannels(), 0);
    EXPECT_EQ (plugin.getTotalNumOutputChannels(), 2);

    juce::PluginDescription description;
    plugin.fillInPluginDescription (description);
    EXPECT_EQ (description.manufacturerName, "VORKAL");
    EXPECT_EQ (description.version, "1.3.0");
    EXPECT_TRUE (description.isInstrument);
    EXPECT_EQ (description.category, "Instrument|Synth");

    EXPECT_EQ (programNames (plugin).joinIntoString (" | "), "VORKAL Brimtal"); // one program, named
}

TEST (HostedPlugin, AutomatesTheEngineParametersWithTheirDefaultsAndTextsPlusTheBypass)
{
    TemporaryHome home;
    auto host = hosted::load();
    ASSERT_NE (host, nullptr);
    auto& plugin = host->instance();

    NimboParameterList table;
    ASSERT_EQ (table.parameters.size(), 75u);
    const auto automatable = host->automatableParameters();
    ASSERT_EQ (automatable.size(), 76);

    for (size_t i = 0; i < table.parameters.size(); ++i)
    {
        const auto& p = *table.parameters[i];
        auto* h = automatable[(int) i];
        SCOPED_TRACE (p.id);
        EXPECT_EQ (h->getName (1024), juce::String (p.id)) << "in the engine's order";
        EXPECT_NEAR (h->getDefaultValue(), hosted::hostValueFor (p, p.defaultValue), 1.0e-6f);

        // The default's text as the engine writes it. A curved parameter's host default is the
        // nearest 0.001 step, so its text is that of the step's value (6012Hz for 6000Hz).
        const float hostDefault = hosted::isCurved (p) ? p.toPlainValue (hosted::hostValueFor (p, p.defaultValue)) : p.defaultValue;
        const auto expected = p.unit == unitOnOff ? juce::String (p.defaultValue != 0.0f ? "On" : "Off")
                                                  : juce::String::fromUTF8 (p.getText (hostDefault).c_str());
        EXPECT_EQ (h->getText (h->getDefaultValue(), 1024), expected);
    }

    EXPECT_EQ (automatable.getLast(), plugin.getBypassParameter());
    EXPECT_EQ (automatable.getLast()->getName (1024), "Bypass");

    // Everything else is the wrapper's MIDI controller mapping, which no host may automate.
    for (auto* p : plugin.getParameters())
    {
        if (! automatable.contains (p))
        {
            EXPECT_TRUE (p->getName (1024).startsWith ("MIDI CC ")) << p->getName (1024);
        }
    }
}

TEST (HostedPlugin, ANoteSoundsInTuneAtEveryBlockSizeAndSampleRate)
{
    TemporaryHome home;
    for (double rate : { 44100.0, 48000.0, 96000.0, 192000.0 })
    {
        for (int block : { 1, 17, 512, 4096, 8192 })
        {
            SCOPED_TRACE (juce::String (rate) + " Hz, blocks of " + juce::String (block));
            auto host = hosted::load (rate, block);
            ASSERT_NE (host, nullptr);
            plainTone (host->instance());

            // The parameter ramps end before the note; the pitch is measured after its attack.
            const int noteAt = (int) (0.05 * rate), settled = (int) (0.1 * rate), length = (int) (0.3 * rate);
            const auto out = host->render (hosted::notes ({ { noteAt, juce::MidiMessage::noteOn (1, 69, 0.8f) } }), length, block);

            ASSERT_EQ (out.getNumChannels(), 2);
            EXPECT_TRUE (hosted::allFinite (out));
            for (int c = 0; c < 2; ++c)
            {
                EXPECT_EQ (out.getMagnitude (c, 0, noteAt), 0.0f);
                EXPECT_GT (out.getMagnitude (c, settled, length - settled), 0.1f);
            }
            const double f = hosted::fundamental (out.getReadPointer (0) + settled, length - settled, rate);
            EXPECT_NEAR (f / 440.0, 1.0, 0.005) << f << " Hz";
        }
    }
}

TEST (HostedPlugin, NotesStartAndStopOnTheirExactSample)
{
    TemporaryHome home;
    // Notes come after the first preset's parameter ramps have ended, so every start sees the
    // same instrument.
    const int lead = 4096, length = 8192;
    // Rounding differs with the position inside a block; a start one sample off would differ by
    // far more than this at every sample.
    const float tolerance = 1.0e-4f;

    // The same note started in the first sample of a block is the reference every other start
    // must equal, shifted.
    auto reference = hosted::load();
    ASSERT_NE (reference, nullptr);
    const auto first = reference->render (hosted::notes ({ { lead, juce::MidiMessage::noteOn (1, 60, 0.8f) } }), length, 512);
    ASSERT_GT (first.getMagnitude (0, lead, 512), 0.01f);

    for (int block : { 1, 17, 512 })
    {
        for (int offset : { 1, 100, 511, 700 })
        {
            SCOPED_TRACE ("note " + juce::String (offset) + " samples later, blocks of " + juce::String (block));
            const int start = lead + offset;
            auto host = hosted::load (48000.0, block);
            ASSERT_NE (host, nullptr);
            const auto out = host->render (hosted::notes ({ { start, juce::MidiMessage::noteOn (1, 60, 0.8f) } }), length, block);
            for (int c = 0; c < 2; ++c)
            {
                EXPECT_EQ (out.getMagnitude (c, 0, start), 0.0f);
                for (int i = start; i < length; ++i)
                    ASSERT_NEAR (out.getSample (c, i), first.getSample (c, i - offset), tolerance) << "sample " << i;
            }
        }
    }

    // A note-off takes effect on its sample too: with no release time the note stops there.
    auto held = hosted::load (48000.0, 512);
    ASSERT_NE (held, nullptr);
    setPlain (held->instance(), "AmpRelease", 0.0f);
    const auto sustained = held->render (hosted::notes ({ { lead, juce::MidiMessage::noteOn (1, 60, 0.8f) } }), length, 512);
    for (int block : { 1, 17, 512 })
    {
        SCOPED_TRACE ("note-off in blocks of " + juce::String (block));
        const int release = lead + 300;
        auto host = hosted::load (48000.0, block);
        ASSERT_NE (host, nullptr);
        setPlain (host->instance(), "AmpRelease", 0.0f);
        const auto out = host->render (hosted::notes ({ { lead, juce::MidiMessage::noteOn (1, 60, 0.8f) }, { release, juce::MidiMessage::noteOff (1, 60) } }), length, block);
        // The envelope's value at the note-off sample is its last held one; it is 0 from the next.
        for (int i = lead; i <= release; ++i)
            ASSERT_NEAR (out.getSample (0, i), sustained.getSample (0, i), tolerance) << "sample " << i;
        EXPECT_EQ (out.getMagnitude (0, release + 1, length - release - 1), 0.0f);
    }
}

// A host's panic button and its transport stop send all notes off (123) and all sound off (120).
// In VST3 a controller reaches the plug-in as a change of one of the wrapper's "MIDI CC"
// parameters, which carries no sample position: it acts from the start of the host block it
// came in (with one-sample blocks, on its own sample).
TEST (HostedPlugin, AllNotesOffReleasesAndAllSoundOffSilencesAHeldNote)
{
    TemporaryHome home;
    const double rate = 48000.0;
    const int noteAt = 4096, sent = noteAt + 4096 + 300;
    const float tolerance = 1.0e-4f; // two instances of the plug-in, as in the test above

    for (int block : { 1, 512 })
    {
        SCOPED_TRACE ("blocks of " + juce::String (block));
        auto reference = hosted::load (rate, block);
        ASSERT_NE (reference, nullptr);

        // The first preset's release, in samples, and how long the test listens after it.
        NimboParameterList table;
        auto* release = hosted::parameterNamed (reference->instance(), "AmpRelease");
        ASSERT_NE (release, nullptr);
        const int releaseSamples = (int) std::ceil (table.findParameter ("AmpRelease")->toPlainValue (release->getValue()) * 0.001 * rate);
        ASSERT_GT (releaseSamples, 480);
        const int length = sent + releaseSamples + 9600;

        const auto note = juce::MidiMessage::noteOn (1, 60, 0.8f);
        const auto held = reference->render (hosted::notes ({ { noteAt, note } }), length, block);
        const int from = sent - sent % block;
        ASSERT_GT (held.getMagnitude (0, from - 2400, 2400), 0.01f);
        ASSERT_GT (held.getMagnitude (0, length - 2400, 2400), 0.01f) << "the note sounds on while held";

        for (const auto& message : { juce::MidiMessage::allNotesOff (1), juce::MidiMessage::allSoundOff (1) })
        {
            const bool soundOff = message.isAllSoundOff();
            SCOPED_TRACE (soundOff ? "all sound off" : "all notes off");
            auto host = hosted::load (rate, block);
            ASSERT_NE (host, nullptr);
            const auto out = host->render (hosted::notes ({ { noteAt, note }, { sent, message } }), length, block);
            for (int c = 0; c < 2; ++c)
            {
                for (int i = 0; i < from; ++i)
                    ASSERT_NEAR (out.getSample (c, i), held.getSample (c, i), tolerance) << "sample " << i;

                if (soundOff)
                {
                    EXPECT_EQ (out.getMagnitude (c, from, length - from), 0.0f);
                }
                else
                {
                    EXPECT_GT (out.getMagnitude (c, from, 480), 0.01f) << "released, not cut";
                    EXPECT_LT (out.getMagnitude (c, from + releaseSamples / 2, 480), 0.5f * held.getMagnitude (c, from, 480));
                    EXPECT_EQ (out.getMagnitude (c, from + releaseSamples + 480, length - from - releaseSamples - 480), 0.0f);
                }
            }
        }
    }
}

// The wrapper's own bypass parameter, as a DAW's bypass switch sets it: silence while it is on,
// and afterwards what the keys say. A key let go while bypassed must not sound on.
TEST (HostedPlugin, TheWrappersBypassSilencesTheOutputAndTheKeysStillCount)
{
    TemporaryHome home;
    for (const bool letGo : { true, false })
    {
        SCOPED_TRACE (letGo ? "the key let go while bypassed" : "the key held through the bypass");
        auto host = hosted::load();
        ASSERT_NE (host, nullptr);
        auto& plugin = host->instance();
        auto* bypass = plugin.getBypassParameter();
        ASSERT_NE (bypass, nullptr);
        setPlain (plugin, "AmpRelease", 100.0f);

        const auto before = host->render (hosted::notes ({ { 0, juce::MidiMessage::noteOn (1, 69, 0.8f) } }), 24000, 512);
        EXPECT_GT (before.getMagnitude (0, 12000, 12000), 0.01f);

        bypass->setValueNotifyingHost (1.0f);
        const auto during = host->render (letGo ? hosted::notes ({ { 100, juce::MidiMessage::noteOff (1, 69) } }) : juce::MidiBuffer(), 24000, 512);
        EXPECT_EQ (during.getMagnitude (0, 512, 24000 - 512), 0.0f) << "silent once faded out";
        EXPECT_GT (during.getMagnitude (0, 0, 64), 0.0f) << "the switch fades";

        bypass->setValueNotifyingHost (0.0f);
        const auto after = host->render ({}, 48000, 512);
        if (letGo)
            EXPECT_LT (after.getMagnitude (0, 0, 48000), 1.0e-6f);
        else
            EXPECT_GT (after.getMagnitude (0, 0, 48000), 0.01f);
    }
}

// "-0dB" -> "0dB"; other texts as they are.
juce::String unsignedZero (const juce::String& text)
{
    const bool zero = text.startsWithChar ('-') && text.retainCharacters ("123456789").isEmpty();
    return zero ? text.substring (1) : text;
}

// Hosts show a parameter's text and let the user type one; validators also send junk. A text the
// plug-in shows must read back to the same place, and any text must give a value in range: the
// value the parameter has for text that is no value.
TEST (HostedPlugin, ValueTextsReadBackAndJunkStaysInRange)
{
    TemporaryHome home;
    auto host = hosted::load();
    ASSERT_NE (host, nullptr);

    for (auto* h : host->automatableParameters())
    {
        SCOPED_TRACE (h->getName (64).toStdString());
        const int steps = h->getNumSteps() < 200 ? h->getNumSteps() - 1 : 200;
        for (int s = 0; s <= steps; ++s)
        {
            const float value = (float) s / (float) steps;
            const auto text = h->getText (value, 1024);
            EXPECT_TRUE (text.isNotEmpty()) << value;

            // The text is rounded for display and the value read back snaps to the parameter's
            // steps: it must show the same text, or that of a neighbouring step. A rounded zero
            // may lose its minus sign ("-0dB" reads back as "0dB").
            const float readBack = h->getValueForText (text);
            const auto shown = [h] (float v) { return unsignedZero (h->getText (juce::jlimit (0.0f, 1.0f, v), 1024)); };
            const auto expected = unsignedZero (text);
            EXPECT_TRUE (shown (readBack) == expected || shown (readBack - 0.001f) == expected || shown (readBack + 0.001f) == expected)
                << "\"" << text << "\" reads back as \"" << h->getText (readBack, 1024) << "\"";
        }

        // Any text gives a value in range: a number beyond the range lands on an end, and text that
        // is no value leaves the instrument's values as they are (the wrapper's bypass reads text
        // its own way).
        const auto readInRange = [h] (const char* typed) {
            const float value = h->getValueForText (juce::String::fromUTF8 (typed));
            EXPECT_TRUE (std::isfinite (value) && value >= 0.0f && value <= 1.0f) << "\"" << typed << "\" -> " << value;
            return value;
        };
        for (const char* far : { "1e999", "-1e999", "1e-999" })
            readInRange (far);
        const float current = h->getValue();
        for (const char* junk : { "", " ", "abc", "nan", "-inf", "--", ".", "%", "\xe2\x88\x9e", "1 2", "2 x" })
        {
            if (const float value = readInRange (junk); h != host->instance().getBypassParameter())
            {
                EXPECT_NEAR (value, current, 1.0e-6f) << "\"" << junk << "\"";
            }
        }
    }
}
