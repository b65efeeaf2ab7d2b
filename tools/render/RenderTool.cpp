// brimtal-render: the instrument from the command line. Plays a MIDI file or a text scenario
// through the engine in-process (or through the built VST3 bundle) with a preset, parameter
// overrides and a host clock, and writes a WAV file. `brimtal-render --help` has the details.
// Standard output carries only what was asked for (the WAV with "-o -", a list, the help); the
// summary and every message go to standard error, so the tool fits in a pipe.

#include "HostParameterView.h"
#include "HostTimeline.h"
#include "HostedInstrument.h"
#include "KernelInstrument.h"
#include "Performance.h"
#include "PresetLibrary.h"
#include "RenderOptions.h"
#include "RenderOutput.h"
#include "RenderPaths.h"
#include "Scenario.h"

#include "engine/parameters/NimboParameterList.h"
#include "presets/Utf8Validator.h"

#include "WavWriter.h"

#include <juce_events/juce_events.h>

#include <cerrno>
#include <cmath>
#include <csignal>
#include <cstdio>
#include <cstring>

namespace
{
constexpr int outputChannels = 2;

int fail (const juce::String& message, int code = 1)
{
    std::fprintf (stderr, "brimtal-render: %s\n", message.toRawUTF8());
    return code;
}

// What was asked for: a list or the help.
void print (const juce::String& text)
{
    std::fputs (text.toRawUTF8(), stdout);
}

// The preset's values with the overrides applied in command-line order.
bool applyOverrides (const RenderOptions& options, const HostParameterView& view,
                     std::vector<std::pair<const Parameter*, float>>& values, juce::String& error)
{
    for (const auto& assignment : options.overrides)
    {
        const auto id = assignment.upToFirstOccurrenceOf ("=", false, false).trim();
        const auto* parameter = view.find (id);
        if (parameter == nullptr)
        {
            error = "there is no parameter '" + id + "' (--list-parameters lists them)";
            return false;
        }
        float plain = 0.0f;
        if (! view.parseValue (*parameter, assignment.fromFirstOccurrenceOf ("=", false, false), plain, error))
            return false;
        for (auto& [p, value] : values)
            if (p == parameter)
                value = plain;
    }
    return true;
}

int render (const RenderOptions& options)
{
    NimboParameterList parameters;
    const HostParameterView view (parameters);
    if (options.listParameters)
    {
        print (view.describe());
        return 0;
    }

    PresetLibrary presets (parameters);
    if (options.listPresets)
    {
        print (presets.describe());
        return 0;
    }

    juce::String error;
    if (options.preset.isNotEmpty() && ! presets.load (options.preset, error))
        return fail (error, 2);
    auto values = presets.values();
    if (! applyOverrides (options, view, values, error))
        return fail (error, 2);

    RenderOutput output (options.output);
    if (! output.open (error))
        return fail (error, 2);
    // A link to the input, or the input by another path, is the input all the same.
    if (output.isFile (options.input))
        return fail ("the output would overwrite the input " + options.input, 2);

    Performance performance;
    if (! readPerformance (options.input, options.tempo, performance, error))
        return fail (error, 2);

    HostClock clock;
    clock.sampleRate = options.sampleRate;
    clock.blockSize = options.blockSize;
    clock.tempo = performance.tempo;
    clock.numerator = options.numerator;
    clock.denominator = options.denominator;
    clock.playing = options.playing;
    clock.startPosition = options.startPosition;
    clock.loopStart = options.loopStart;
    clock.loopEnd = options.loopEnd;

    const auto length = (int64_t) std::ceil ((performance.endSeconds + options.tailSeconds) * options.sampleRate);
    // The whole render is held in memory before it is written.
    if (length > (int64_t) (1800.0 * options.sampleRate))
        return fail ("the render would last more than 30 minutes", 2);
    // At high rates 30 minutes hold more than a WAV file can state.
    if ((uint64_t) length > WavWriter::maximumFrames (outputChannels))
        return fail ("the render would be too long for a WAV file (4 GiB)", 2);
    const auto blocks = planHostBlocks (clock, std::max<int64_t> (length, 1));

    std::unique_ptr<RenderInstrument> instrument;
    juce::String where = "in-process";
    if (options.vst3)
    {
        juce::File bundle (BRIMTAL_VST3_BUNDLE);
        if (options.bundle.isNotEmpty())
        {
            const auto path = RenderPaths::resolve (options.bundle);
            if (path.empty())
                return fail ("cannot load the VST3 bundle " + options.bundle + ": " + juce::String (std::strerror (errno)));
            bundle = juce::File (juce::String::fromUTF8 (path.data(), (int) path.size()));
        }
        instrument = HostedInstrument::load (bundle, view, options.sampleRate, options.blockSize, error);
        if (instrument == nullptr)
            return fail ("cannot load the VST3 bundle: " + error);
        where = "through " + bundle.getFullPathName();
    }
    else
    {
        instrument = std::make_unique<KernelInstrument> (view, options.sampleRate, outputChannels, options.seed);
    }

    instrument->setParameters (values);
    const auto audio = renderPerformance (*instrument, blocks, performance, options.sampleRate, outputChannels);
    instrument.reset();

    float peak = 0.0f;
    for (int c = 0; c < audio.getNumChannels(); ++c)
        for (int i = 0; i < audio.getNumSamples(); ++i)
            if (const float x = audio.getSample (c, i); std::isfinite (x))
                peak = std::max (peak, std::abs (x));
            else
                return fail ("the render holds values that are not finite numbers; nothing was written");

    // A failed render writes nothing: an earlier file of the output's name stays as it was.
    const auto wav = WavWriter::encode (audio.getArrayOfReadPointers(), (size_t) audio.getNumChannels(), (size_t) audio.getNumSamples(),
                                        options.sampleRate);
    if (wav.empty())
        return fail ("the render would be too long for a WAV file (4 GiB)");
    if (! output.write (wav.data(), wav.size(), error))
        return fail (error);

    juce::String summary;
    summary << presets.loadedName();
    for (const auto& assignment : options.overrides)
        summary << " " << assignment;
    summary << " -> " << output.describe() << ": "
            << juce::String ((double) audio.getNumSamples() / options.sampleRate, 2) << " s at " << juce::String (options.sampleRate, 0)
            << " Hz, peak " << juce::String (juce::Decibels::gainToDecibels (peak, -120.0f), 1) << " dBFS, " << where << "\n";
    std::fputs (summary.toRawUTF8(), stderr);

    if (peak >= 1.0f)
        std::fprintf (stderr, "brimtal-render: warning: the output reaches 0 dBFS\n");
    return 0;
}
} // namespace

int main (int argc, char* argv[])
{
    // A file size limit (ulimit -f) then fails a write as a full disk does, which is reported
    // and leaves nothing behind, instead of killing the tool midway.
    std::signal (SIGXFSZ, SIG_IGN);

    juce::StringArray arguments;
    for (int i = 1; i < argc; ++i)
    {
        if (! Utf8Validator::isValid (argv[i], std::strlen (argv[i])))
            return fail ("argument " + juce::String (i) + " is not UTF-8 text", 2);
        arguments.add (juce::String::fromUTF8 (argv[i]));
    }

    RenderOptions options;
    juce::String error;
    if (! parseRenderOptions (arguments, options, error))
        return fail (error, 2);
    if (options.help)
    {
        print (juce::String (renderUsage) + scenarioFormatHelp + "\n");
        return 0;
    }

    // JUCE's message manager: the preset library's images and the VST3 hosting need it.
    juce::ScopedJuceInitialiser_GUI juce;
    return render (options);
}
