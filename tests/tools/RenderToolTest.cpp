// The render tool: its scenario reader and host clock, and the tool itself run as a user runs it,
// in-process and through the built VST3 bundle, on the shipped example.

#include "HostTimeline.h"
#include "Scenario.h"

#include "juce/TemporaryHome.h"
#include "juce/UntrustedBytes.h"

#include <juce_audio_formats/juce_audio_formats.h>

#include <gtest/gtest.h>

#include <cmath>
#include <cstdio>
#include <tuple>

#include <sys/stat.h>
#include <unistd.h>

namespace
{
struct ToolRun
{
    int exitCode = -1;
    juce::String output;
};

// A run takes well under a second; one still running after a minute hangs and is ended, never
// waited for. What the tool prints fits in the pipe, so it finishes before it is read.
ToolRun runProcess (const juce::StringArray& command)
{
    juce::ChildProcess process;
    ToolRun run;
    if (! process.start (command, juce::ChildProcess::wantStdOut | juce::ChildProcess::wantStdErr))
        return run;
    if (! process.waitForProcessToFinish (60000))
    {
        process.kill();
        run.output = "still running after a minute";
        return run;
    }
    run.output = process.readAllProcessOutput();
    run.exitCode = (int) process.getExitCode();
    return run;
}

ToolRun runTool (juce::StringArray arguments)
{
    arguments.insert (0, BRIMTAL_RENDER_TOOL);
    return runProcess (arguments);
}

// For what only a shell sets up: redirections, pipes, limits.
ToolRun runShell (const juce::String& command)
{
    return runProcess ({ "/bin/sh", "-c", command });
}

juce::String quoted (const juce::String& text)
{
    return "'" + text.replace ("'", "'\\''") + "'";
}

const juce::String tool = quoted (BRIMTAL_RENDER_TOOL);

std::unique_ptr<juce::AudioBuffer<float>> readWav (const juce::File& file, double& sampleRate)
{
    juce::WavAudioFormat format;
    std::unique_ptr<juce::AudioFormatReader> reader (format.createReaderFor (file.createInputStream().release(), true));
    if (reader == nullptr)
        return nullptr;
    sampleRate = reader->sampleRate;
    auto buffer = std::make_unique<juce::AudioBuffer<float>> ((int) reader->numChannels, (int) reader->lengthInSamples);
    reader->read (buffer.get(), 0, (int) reader->lengthInSamples, 0, true, true);
    return buffer;
}

juce::File example (const char* name)
{
    return juce::File (BRIMTAL_EXAMPLES).getChildFile (name);
}

Performance parse (const char* text)
{
    Performance performance;
    juce::String error;
    EXPECT_TRUE (parseScenario (text, std::nullopt, performance, error)) << error;
    return performance;
}
} // namespace

TEST (Scenario, ReadsNotesControllersAndTimesAtTheTempo)
{
    const auto p = parse ("tempo 90   # a comment\n"
                          "0 on C4\n"
                          "1 note Eb3 0.5 64 ch 2\n"
                          "1.5 bend -1\n"
                          "1.5 off C4\n"
                          "2 cc 64 127\n"
                          "2 pressure 80 ch 16\n"
                          "end 6\n");
    EXPECT_DOUBLE_EQ (p.tempo, 90.0);
    EXPECT_DOUBLE_EQ (p.endSeconds, 4.0);
    ASSERT_EQ (p.events.size(), 7u);

    const auto& on = p.events[0].message;
    EXPECT_TRUE (on.isNoteOn() && on.getNoteNumber() == 60 && on.getVelocity() == 100 && on.getChannel() == 1);
    EXPECT_TRUE (p.events[1].message.isNoteOn() && p.events[1].message.getNoteNumber() == 51 && p.events[1].message.getChannel() == 2);
    EXPECT_DOUBLE_EQ (p.events[1].seconds, 1.0 / 1.5);
    // The note-off of "note" and the later "off" both come before the bend at 1.5 beats.
    EXPECT_TRUE (p.events[2].message.isNoteOff() && p.events[2].message.getNoteNumber() == 51);
    EXPECT_TRUE (p.events[3].message.isNoteOff() && p.events[3].message.getNoteNumber() == 60);
    EXPECT_TRUE (p.events[4].message.isPitchWheel() && p.events[4].message.getPitchWheelValue() == 0);
    EXPECT_TRUE (p.events[5].message.isController() && p.events[5].message.getControllerValue() == 127);
    EXPECT_TRUE (p.events[6].message.isChannelPressure() && p.events[6].message.getChannel() == 16);
}

TEST (Scenario, NoteNamesSecondsAndRetriggerOrder)
{
    EXPECT_EQ (parseNoteName ("C4"), 60);
    EXPECT_EQ (parseNoteName ("c-1"), 0);
    EXPECT_EQ (parseNoteName ("F#2"), 42);
    EXPECT_EQ (parseNoteName ("Bb3"), 58);
    EXPECT_EQ (parseNoteName ("G9"), 127);
    EXPECT_EQ (parseNoteName ("72"), 72);
    for (const char* bad : { "H2", "G#9", "Cb-1", "128", "C", "4C", "" })
        EXPECT_EQ (parseNoteName (bad), -1) << bad;

    // A key released and struck again at the same time is struck again, in either order.
    const auto p = parse ("time seconds\n0 on A3\n2.5 on A3 90\n2.5 off A3\n");
    ASSERT_EQ (p.events.size(), 3u);
    EXPECT_DOUBLE_EQ (p.events[1].seconds, 2.5);
    EXPECT_TRUE (p.events[1].message.isNoteOff());
    EXPECT_TRUE (p.events[2].message.isNoteOn());
}

TEST (Scenario, RefusesWhatItCannotPlayWithTheLine)
{
    const char* cases[][2] = {
        { "0 on C4\n1 on C4 0\n", "line 2" },     // velocity 0 is no note-on
        { "0 bend 1.5\n", "line 1" },             // outside -1..1
        { "\n\n0 cc 128 1\n", "line 3" },         // controller number
        { "0 on C4 ch 17\n", "line 1" },          // channel
        { "-1 on C4\n", "line 1" },               // negative time
        { "0 strum C4\n", "line 1" },             // unknown event
        { "0 note C4 0\n", "line 1" },            // zero length
        { "time bars\n", "line 1" },              // unknown unit
        { "tempo 0\n", "line 1" },                // tempo
        { "hello\n", "line 1" },
    };
    for (const auto& [text, where] : cases)
    {
        Performance p;
        juce::String error;
        EXPECT_FALSE (parseScenario (text, std::nullopt, p, error)) << text;
        EXPECT_TRUE (error.startsWith (where)) << text << " -> " << error;
    }
}

TEST (HostTimeline, PositionsFollowTheTempoAndTheCycleJumpsBackAtItsEnd)
{
    HostClock clock;
    clock.sampleRate = 48000.0;
    clock.blockSize = 1000;
    clock.tempo = 120.0; // 24000 samples per quarter note
    clock.startPosition = 1.0;
    clock.loopStart = 1.0;
    clock.loopEnd = 2.0;
    const auto blocks = planHostBlocks (clock, 60000);

    // Pre-roll: stopped, at the start position, before sample 0, as long whatever the block size
    // (its first block the shorter), so what runs free meanwhile stands at the same place.
    const auto preRoll = preRollSamples (clock);
    EXPECT_EQ (preRoll, 4800);
    EXPECT_EQ (blocks.front().start, -preRoll);
    EXPECT_EQ (blocks.front().length, 800);
    EXPECT_EQ (blocks[1].start, -4000);
    EXPECT_FALSE (blocks.front().transport.isPlaying);

    int64_t expected = 0;
    std::vector<int> lengths;
    for (const auto& b : blocks)
    {
        if (b.start < 0)
            continue;
        EXPECT_EQ (b.start, expected);
        expected += b.length;
        lengths.push_back (b.length);
        EXPECT_TRUE (b.transport.isPlaying);
        EXPECT_TRUE (b.looping);
        EXPECT_DOUBLE_EQ (b.transport.loopEndPpq, 2.0);
        // The cycle repeats every 24000 samples from position 1.
        EXPECT_NEAR (b.transport.ppqPosition, 1.0 + (double) (b.start % 24000) / 24000.0, 1.0e-9) << b.start;
    }
    EXPECT_EQ (expected, 60000);
    // Blocks stop at the cycle's end: 24 full blocks, then again 24, then the rest.
    EXPECT_EQ (std::count (lengths.begin(), lengths.end(), 1000), 60);

    clock.playing = false;
    for (const auto& b : planHostBlocks (clock, 5000))
    {
        EXPECT_FALSE (b.transport.isPlaying);
        EXPECT_DOUBLE_EQ (b.transport.ppqPosition, 1.0);
    }
}

TEST (HostTimeline, BlocksRunOnThroughTheJumpWhereAHostDoesSoAndCuesMoveTheTransport)
{
    HostClock clock;
    clock.sampleRate = 48000.0;
    clock.blockSize = 700;
    clock.startPosition = 1.0;
    clock.loopStart = 1.0;
    clock.loopEnd = 2.0; // 24000 samples
    clock.splitsAtLoopEnd = false;
    for (const auto& b : planHostBlocks (clock, 60000))
    {
        if (b.start < 0)
            continue;
        EXPECT_EQ (b.length, std::min<int64_t> (700, 60000 - b.start));
        EXPECT_NEAR (b.transport.ppqPosition, 1.0 + (double) (b.start % 24000) / 24000.0, 1.0e-9) << b.start;
    }

    // Stopped at 3000, playing from quarter note 3 at 5000: past the cycle's end, so no jump.
    clock.cues = { { 3000, false, 1.5 }, { 5000, true, 3.0 } };
    std::vector<std::tuple<int64_t, bool, double>> seen;
    for (const auto& b : planHostBlocks (clock, 7000))
        if (b.start >= 2800)
            seen.emplace_back (b.start, b.transport.isPlaying, b.transport.ppqPosition);
    const std::vector<std::tuple<int64_t, bool, double>> expected { { 2800, true, 1.0 + 2800.0 / 24000.0 }, { 3000, false, 1.5 },
                                                                    { 3700, false, 1.5 }, { 4400, false, 1.5 }, { 5000, true, 3.0 },
                                                                    { 5700, true, 3.0 + 700.0 / 24000.0 }, { 6400, true, 3.0 + 1400.0 / 24000.0 } };
    ASSERT_EQ (seen.size(), expected.size());
    for (std::size_t i = 0; i < seen.size(); ++i)
    {
        EXPECT_EQ (std::get<0> (seen[i]), std::get<0> (expected[i]));
        EXPECT_EQ (std::get<1> (seen[i]), std::get<1> (expected[i])) << std::get<0> (seen[i]);
        EXPECT_NEAR (std::get<2> (seen[i]), std::get<2> (expected[i]), 1.0e-9) << std::get<0> (seen[i]);
    }
}

// The README's first command, and a tempo-locked arpeggiator over a host cycle in odd-sized blocks:
// each rendered in-process and through the VST3 bundle. Both run the same engine with the same
// parameter values, transport and MIDI, so the two files match.
TEST (RenderTool, ExampleRendersAliveAndAlikeInProcessAndThroughTheVst3)
{
    TemporaryHome home;
    const auto folder = home.folder.getChildFile ("renders");
    const juce::StringArray extras[] = {
        {},
        { "--set", "ArpeggiatorSyncMode=2", "--set", "ArpeggiatorSyncRate=1/16", "--loop", "2:6", "--start", "1.5",
          "--block-size", "100", "--tempo", "132" },
    };

    for (const auto& extra : extras)
    {
        SCOPED_TRACE (extra.joinIntoString (" ").toStdString());
        std::unique_ptr<juce::AudioBuffer<float>> renders[2];
        double rates[2] = {};

        for (int vst3 = 0; vst3 < 2; ++vst3)
        {
            const auto file = folder.getChildFile (vst3 ? "vst3.wav" : "in-process.wav");
            juce::StringArray arguments { "--preset", "Electricity", "--set", "ArpeggiatorState=1",
                                          example ("electricity-arp.txt").getFullPathName(), "-o", file.getFullPathName() };
            arguments.addArray (extra);
            if (vst3)
                arguments.addArray ({ "--vst3", BRIMTAL_VST3_BUNDLE });

            const auto run = runTool (arguments);
            ASSERT_EQ (run.exitCode, 0) << run.output;
            EXPECT_TRUE (run.output.contains ("ELECTRICITY")) << run.output;
            renders[vst3] = readWav (file, rates[vst3]);
            ASSERT_NE (renders[vst3], nullptr) << file.getFullPathName();
        }

        const auto& a = *renders[0];
        const auto& b = *renders[1];
        EXPECT_EQ (rates[0], 48000.0);
        EXPECT_EQ (a.getNumChannels(), 2);
        ASSERT_EQ (a.getNumChannels(), b.getNumChannels());
        ASSERT_EQ (a.getNumSamples(), b.getNumSamples());
        EXPECT_GE (a.getNumSamples(), (int) (8.0 * 48000.0));

        float difference = 0.0f;
        for (int c = 0; c < a.getNumChannels(); ++c)
        {
            const float* x = a.getReadPointer (c);
            const float* y = b.getReadPointer (c);
            bool finite = true;
            for (int i = 0; i < a.getNumSamples(); ++i)
            {
                finite = finite && std::isfinite (x[i]) && std::isfinite (y[i]);
                difference = std::max (difference, std::abs (x[i] - y[i]));
            }
            EXPECT_TRUE (finite);
            EXPECT_LT (a.getMagnitude (c, 0, a.getNumSamples()), 1.0f);
            // Sounding through the held chords, not only at a few onsets.
            EXPECT_GT (a.getRMSLevel (c, 0, 8 * 48000), 0.03f);
        }
        EXPECT_LT (difference, 1.0e-4f);
    }
}

TEST (RenderTool, RefusesUnknownParametersAndPresetsAndWritesNothing)
{
    TemporaryHome home;
    const auto file = home.folder.getChildFile ("never.wav");
    const juce::StringArray cases[] = {
        { "--set", "NoSuchParameter=1" },
        { "--set", "FilterCutoff=loud" },
        { "--preset", "No Such Preset" },
    };
    for (const auto& arguments : cases)
    {
        auto all = arguments;
        all.addArray ({ example ("electricity-arp.txt").getFullPathName(), "-o", file.getFullPathName() });
        const auto run = runTool (all);
        EXPECT_EQ (run.exitCode, 2) << run.output;
        EXPECT_TRUE (run.output.contains ("brimtal-render: ")) << run.output;
        EXPECT_FALSE (file.exists());
    }

    const auto overlong = home.folder.getChildFile ("overlong.txt");
    const auto bytes = "0 on C4 100 # " + overlongForms (20) + "\n";
    overlong.replaceWithData (bytes.data(), bytes.size());
    const auto run = runTool ({ overlong.getFullPathName(), "-o", file.getFullPathName() });
    EXPECT_EQ (run.exitCode, 2) << run.output;
    EXPECT_TRUE (run.output.contains ("not UTF-8 text")) << run.output;
    EXPECT_FALSE (file.exists());
}

// The input is read as the plug-in reads files from outside: only a regular file, to its end
// whatever size it reports, within the limit. A device never ends and a named pipe waits for a
// writer, so neither is opened. An empty file is nothing to play, and a name ending in .mid
// promises a MIDI file. A name is taken as the system takes it ("take.txt/" names no file), and
// the output is never the input, by whatever name it is reached.
TEST (RenderTool, ReadsOnlyARegularFileWithinTheLimitAndNeverWritesOverIt)
{
    TemporaryHome home;
    const auto path = [] (const juce::File& file) { return file.getFullPathName(); };
    const auto pipe = home.folder.getChildFile ("pipe.txt");
    ASSERT_EQ (::mkfifo (path (pipe).toRawUTF8(), 0600), 0);
    const auto folder = home.folder.getChildFile ("folder.mid");
    ASSERT_TRUE (folder.createDirectory());
    const auto huge = home.folder.getChildFile ("huge.txt");
    ASSERT_TRUE (huge.create());
    ASSERT_EQ (::truncate (path (huge).toRawUTF8(), (16 << 20) + 1), 0);

    const auto take = home.folder.getChildFile ("take.txt");
    const juce::String scenario = "0 on C4\n1 off C4\n";
    ASSERT_TRUE (take.replaceWithText (scenario, false, false, "\n"));
    const auto symbolicLink = home.folder.getChildFile ("symbolic.wav");
    ASSERT_EQ (::symlink (path (take).toRawUTF8(), path (symbolicLink).toRawUTF8()), 0);
    const auto hardLink = home.folder.getChildFile ("hard.wav");
    ASSERT_EQ (::link (path (take).toRawUTF8(), path (hardLink).toRawUTF8()), 0);
    const auto folderLink = home.folder.getChildFile ("same-folder");
    ASSERT_EQ (::symlink (path (home.folder).toRawUTF8(), path (folderLink).toRawUTF8()), 0);

    // Too short for a MIDI file, or no MIDI file where the name promises one.
    const auto emptyMidi = home.folder.getChildFile ("empty.mid");
    const auto emptyText = home.folder.getChildFile ("empty.txt");
    const auto headerOnly = home.folder.getChildFile ("header.mid");
    const auto textAsMidi = home.folder.getChildFile ("scenario.MID");
    ASSERT_TRUE (emptyMidi.create() && emptyText.create() && headerOnly.replaceWithText ("MThd")
                 && textAsMidi.replaceWithText (scenario));

    const auto never = home.folder.getChildFile ("never.wav");
    const auto leadsNowhere = home.folder.getChildFile ("nowhere.wav");
    ASSERT_EQ (::symlink (path (never).toRawUTF8(), path (leadsNowhere).toRawUTF8()), 0);
    const struct
    {
        juce::String input, output, says;
    } cases[] = {
        { "/dev/zero", path (never), "/dev/zero is not a regular file" },
        { path (pipe), path (never), path (pipe) + " is not a regular file" },
        { path (folder), path (never), path (folder) + " is not a regular file" },
        { path (home.folder.getChildFile ("missing.txt")), path (never), " does not exist" },
        { path (huge), path (never), path (huge) + " is too large" },
        // A file of the kernel's reports a size of 0 and holds text, which is read: no scenario.
        { "/proc/cpuinfo", path (never), "/proc/cpuinfo: line 1: " },
        // A trailing "/" names a folder, never the file of that name.
        { path (take) + "/", path (never), path (take) + "/: Not a directory" },
        { path (take), path (never) + "/", path (never) + "/: Is a directory" },
        { path (take), path (take) + "/", path (take) + "/: Not a directory" },
        // The input by a link or by another path.
        { path (take), path (symbolicLink), "the output would overwrite the input" },
        { path (take), path (hardLink), "the output would overwrite the input" },
        { path (take), path (folderLink.getChildFile ("take.txt")), "the output would overwrite the input" },
        { path (emptyMidi), path (never), path (emptyMidi) + ": the file is empty" },
        { path (emptyText), path (never), path (emptyText) + ": the file is empty" },
        { path (headerOnly), path (never), path (headerOnly) + ": not a readable standard MIDI file" },
        { path (textAsMidi), path (never), path (textAsMidi) + ": not a standard MIDI file" },
        // An output that can take no file: a folder, and a link that leads nowhere (as cp, the
        // tool does not write through it).
        { path (take), path (folder), path (folder) + ": Is a directory" },
        { path (take), path (leadsNowhere), path (leadsNowhere) + " is a link that leads to nothing" },
    };
    for (const auto& c : cases)
    {
        SCOPED_TRACE ((c.input + " -o " + c.output).toStdString());
        const auto run = runTool ({ c.input, "-o", c.output });
        EXPECT_EQ (run.exitCode, 2) << run.output;
        EXPECT_TRUE (run.output.contains ("brimtal-render: ") && run.output.contains (c.says)) << run.output;
        EXPECT_FALSE (never.exists());
        EXPECT_EQ (take.loadFileAsString(), scenario);
    }

    // 25 minutes at 384 kHz hold more than a WAV file's 32-bit lengths state: refused before
    // anything is rendered, never written with a header that says less.
    const auto longer = home.folder.getChildFile ("longer.txt");
    ASSERT_TRUE (longer.replaceWithText ("time seconds\nend 1500\n"));
    const auto tooLong = runTool ({ path (longer), "--sample-rate", "384000", "-o", path (never) });
    EXPECT_EQ (tooLong.exitCode, 2) << tooLong.output;
    EXPECT_TRUE (tooLong.output.contains ("too long for a WAV file")) << tooLong.output;
    EXPECT_FALSE (never.exists());

    // What the refused names stood for is played when named as the system takes it.
    const auto run = runTool ({ path (take), "-o", path (never) });
    EXPECT_EQ (run.exitCode, 0) << run.output;
    EXPECT_TRUE (never.existsAsFile());
}

// A name means what the system makes of it, and standard output carries the WAV alone. In the
// project folder, renders links into another folder, so "renders/.." is that folder's parent,
// not the project; the project's own song.txt is no scenario, and its take.wav must stay. A
// quoted '~' is a folder of that name, never the home folder. Every form writes the same bytes,
// into a pipe too: the header, written first, states the exact length.
TEST (RenderTool, WritesWhereTheSystemLeadsAndOnlyTheWavToStandardOutput)
{
    TemporaryHome home;
    const auto project = home.folder.getChildFile ("project");
    const auto elsewhere = home.folder.getChildFile ("elsewhere");
    const juce::File tilde (project.getFullPathName() + "/~"); // getChildFile ("~") is the home folder
    const juce::String scenario = "0 on C4\n1 off C4\n";
    ASSERT_TRUE (elsewhere.getChildFile ("sub").createDirectory() && tilde.createDirectory());
    ASSERT_TRUE (elsewhere.getChildFile ("song.txt").replaceWithText (scenario) && tilde.getChildFile ("song.txt").replaceWithText (scenario)
                 && project.getChildFile ("song.txt").replaceWithText ("no scenario") && project.getChildFile ("take.wav").replaceWithText ("earlier")
                 && elsewhere.getChildFile ("real.wav").replaceWithText ("earlier"));
    ASSERT_EQ (::symlink ("../elsewhere/sub", project.getChildFile ("renders").getFullPathName().toRawUTF8()), 0);
    ASSERT_EQ (::symlink ("../elsewhere/real.wav", project.getChildFile ("linked.wav").getFullPathName().toRawUTF8()), 0);

    const auto reference = home.folder.getChildFile ("reference.wav");
    ASSERT_EQ (runTool ({ elsewhere.getChildFile ("song.txt").getFullPathName(), "-o", reference.getFullPathName() }).exitCode, 0);
    juce::MemoryBlock expected;
    ASSERT_TRUE (reference.loadFileAsData (expected) && expected.getSize() > 44);

    const struct
    {
        const char* arguments; // run in the project folder, standard output into "out"
        const char* wav;       // where the WAV lands, from the home folder
    } cases[] = {
        { "renders/../song.txt -o renders/../mixes/take.wav > out", "elsewhere/mixes/take.wav" },
        { "renders/../song.txt -o - > out", "project/out" },
        { "renders/../song.txt -o - | cat > out", "project/out" },
        { "renders/../song.txt -o /dev/stdout > out", "project/out" },
        { "renders/../song.txt -o /dev/stdout | cat > out", "project/out" },
        { "'~/song.txt' -o '~/take.wav' > out", "project/~/take.wav" },
        { "renders/../song.txt -o linked.wav > out", "elsewhere/real.wav" },
    };
    for (const auto& c : cases)
    {
        SCOPED_TRACE (c.arguments);
        const auto wav = home.folder.getChildFile (c.wav);
        const auto run = runShell ("cd " + quoted (project.getFullPathName()) + " && " + tool + " " + c.arguments);
        EXPECT_EQ (run.exitCode, 0) << run.output;
        EXPECT_TRUE (run.output.startsWith ("ELECTRICITY") && run.output.contains (" -> ")) << run.output;

        juce::MemoryBlock written;
        EXPECT_TRUE (wav.loadFileAsData (written) && written == expected) << written.getSize() << " bytes";
        EXPECT_TRUE (wav == project.getChildFile ("out") || project.getChildFile ("out").getSize() == 0);
        EXPECT_EQ (project.getChildFile ("take.wav").loadFileAsString(), "earlier");
        EXPECT_FALSE (home.folder.getChildFile ("take.wav").exists());
        EXPECT_TRUE (wav == elsewhere.getChildFile ("real.wav") || wav.deleteFile());
    }
    EXPECT_TRUE (project.getChildFile ("linked.wav").isSymbolicLink());
}

// A write the system refuses midway (a file size limit, a full device, a full disk) fails the
// run with the system's reason and no summary, and leaves the earlier file of the output's name
// as it was, with no temporary file beside it.
TEST (RenderTool, AFailedWriteSaysWhyAndLeavesTheEarlierFileAsItWas)
{
    TemporaryHome home;
    const auto song = home.folder.getChildFile ("song.txt");
    ASSERT_TRUE (song.replaceWithText ("0 on C4\n1 off C4\n"));
    // A small disk of its own needs a mount namespace, which some machines refuse.
    const bool ownDisk = runShell ("unshare -rm true").exitCode == 0;

    const struct
    {
        const char* wrapper; // runs the script
        const char* before;  // in the home folder, before the earlier take.wav is written
        const char* output;
        const char* reason;
    } cases[] = {
        // 32 KiB in sh's 512-byte blocks: the tool is not killed by the limit's signal.
        { "sh", "ulimit -f 64", "take.wav", "File too large" },
        { "sh", ":", "/dev/full", "No space left on device" },
        { "sh", ":", "- > /dev/full", "No space left on device" },
        { "unshare -rm sh", "mkdir disk && mount -t tmpfs -o size=128k none disk && cd disk", "take.wav", "No space left on device" },
    };
    for (const auto& c : cases)
    {
        SCOPED_TRACE (c.output);
        if (juce::String (c.wrapper).startsWith ("unshare") && ! ownDisk)
        {
            std::printf ("no mount namespace here: the full disk is not tried\n");
            continue;
        }
        // The folder is looked at from within the script: a disk of its own is gone with it.
        const auto script = home.folder.getChildFile ("write.sh");
        ASSERT_TRUE (script.replaceWithText ("cd " + quoted (home.folder.getFullPathName()) + " && " + c.before + " || exit 99\n"
                                             + "printf 'earlier take' > take.wav\n"
                                             + tool + " " + quoted (song.getFullPathName()) + " -o " + c.output + "\n"
                                             + "code=$?\n"
                                             + "cat take.wav > " + quoted (home.folder.getChildFile ("after").getFullPathName()) + "\n"
                                             + "ls -A > " + quoted (home.folder.getChildFile ("listing").getFullPathName()) + "\n"
                                             + "exit $code\n",
                                             false, false, "\n"));
        const auto run = runShell (juce::String (c.wrapper) + " " + quoted (script.getFullPathName()));
        EXPECT_EQ (run.exitCode, 1) << run.output;
        EXPECT_TRUE (run.output.contains ("brimtal-render: cannot write ") && run.output.contains (c.reason)) << run.output;
        EXPECT_FALSE (run.output.contains (" -> ")) << run.output;
        EXPECT_EQ (home.folder.getChildFile ("after").loadFileAsString(), "earlier take");
        EXPECT_FALSE (home.folder.getChildFile ("listing").loadFileAsString().contains (".saving-"));
        home.folder.getChildFile ("disk").deleteRecursively();
    }
}
