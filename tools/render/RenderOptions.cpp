/*
 * Parses the command line in one pass into RenderOptions. Options listed in withValue take their
 * value after "=" or from the next argument. Each value is range-checked before it is stored, and
 * the first bad argument ends parsing with an error. One argument that is not an option is the
 * input. Afterwards, a missing input is an error unless only help or a listing was asked for, and
 * the output name defaults from the input.
 */
#include "RenderOptions.h"

#include "RenderPaths.h"

#include "presets/LetterCase.h"

#include <cmath>
#include <cstdlib>
#include <set>

const char* const renderUsage = R"(brimtal-render: plays a MIDI file or a text scenario through VORKAL Brimtal and writes a WAV file.

Usage: brimtal-render [options] INPUT

  INPUT                   a standard MIDI file or a text scenario (format below)
  -o, --output FILE       the WAV file to write (32-bit float, stereo); folders are made as needed.
                          A file is written whole or not at all: an earlier one stays until the
                          new one is complete. "-" writes to standard output.
                          Default: INPUT's name with .wav, in the current folder
  --preset NAME           a factory or user preset, any case ("electricity", "Acid Line", "DEFAULT").
                          Default: Electricity, which a new plug-in instance starts with
  --set ID=VALUE          sets a parameter after the preset; repeatable. VALUE is a plain number
                          in the parameter's range (FilterCutoff=1200, Volume=-6, ArpeggiatorState=1)
                          or one of its texts (ArpeggiatorSyncRate=1/16, LfoDestination1=FilterCutoff,
                          AmpRelease=1.5s)
  --sample-rate HZ        8000 .. 384000 (default 48000)
  --block-size N          host block size, 1 .. 8192 (default 512)
  --tempo BPM             host tempo (default: the input's tempo, else 120); scenario beats and
                          MIDI file ticks follow it
  --time-signature N/D    host time signature (default 4/4)
  --start QUARTERS        host position at the first sample, in quarter notes (default 0)
  --loop A:B              host cycle from quarter note A to B: the position jumps back to A on
                          reaching B, as in a DAW; the input's events are not repeated
  --stopped               the host transport is stopped (default: playing). Tempo-locked
                          arpeggiator and LFO modes then run free at the host tempo
  --tail SECONDS          rendered after the input's last event (default 2)
  --seed N                seeds the engine's random source in-process (default 1)
  --vst3 [BUNDLE]         render through the VST3 bundle, loaded with JUCE's VST3 hosting as a DAW
                          loads it (default bundle: the one built with this tool); the preset and
                          --set values are applied through the plug-in's host parameters.
                          Controllers, bend and pressure then act from the start of their block
                          (VST3 carries them as parameter changes)
                          Default: the engine in-process, driven as the plug-in drives it
  --list-presets          lists the presets by pack, with their categories, and exits
  --list-parameters       lists every parameter ID with its default and values, and exits
  -h, --help              this text

Example:
  brimtal-render --preset Electricity --set ArpeggiatorState=1 examples/electricity-arp.txt -o out/electricity.wav

)";

namespace
{
// strtod must consume the whole trimmed text, so "12abc", empty text, infinities, NaN and
// out-of-range values all fail. Forms such as "1e3" pass. `value` is written even when the check
// fails.
bool parseNumber (const juce::String& text, double low, double high, double& value)
{
    const auto trimmed = text.trim();
    char* end = nullptr;
    value = std::strtod (trimmed.toRawUTF8(), &end);
    return trimmed.isNotEmpty() && *end == 0 && std::isfinite (value) && value >= low && value <= high;
}

// "A<separator>B" with both numbers in low .. high.
bool parsePair (const juce::String& text, const char* separator, double low, double high, double& a, double& b)
{
    // Splits at the first separator, so "4/4/4" leaves "4/4" on the right, and parseNumber rejects
    // it.
    return text.contains (separator) && parseNumber (text.upToFirstOccurrenceOf (separator, false, false), low, high, a)
           && parseNumber (text.fromFirstOccurrenceOf (separator, false, false), low, high, b);
}

bool isBundlePath (const juce::String& text)
{
    // Trailing slashes are dropped and the case is ignored, so "x.VST3/" counts as a bundle path.
    return endsWithIgnoringCase (text.trimCharactersAtEnd ("/"), ".vst3");
}
} // namespace

bool parseRenderOptions (const juce::StringArray& arguments, RenderOptions& options, juce::String& error)
{
    // --vst3 is left out because its value is optional; it is handled on its own below.
    static const std::set<juce::String> withValue { "--output", "-o", "--preset", "--set", "--sample-rate", "--block-size",
                                                    "--tempo", "--time-signature", "--start", "--loop", "--tail", "--seed" };
    bool inputGiven = false;

    for (int i = 0; i < arguments.size(); ++i)
    {
        auto name = arguments[i];
        juce::String value;
        bool attached = false;
        // Only long options take "=VALUE". "-o=x" stays whole and is then reported as an unknown
        // option.
        if (name.startsWith ("--") && name.containsChar ('='))
        {
            value = name.fromFirstOccurrenceOf ("=", false, false);
            name = name.upToFirstOccurrenceOf ("=", false, false);
            attached = true;
        }

        // The next argument is taken as the value even when it starts with "-", so "--preset
        // --tail" names a preset "--tail".
        if (withValue.count (name) != 0 && ! attached)
        {
            if (i + 1 >= arguments.size())
            {
                error = name + " needs a value";
                return false;
            }
            value = arguments[++i];
        }

        // Builds the message from the option and its value and returns false, so each branch can
        // simply `return invalid (...)`.
        auto invalid = [&] (const juce::String& expected) {
            error = name + " " + value + ": expected " + expected;
            return false;
        };

        double number = 0.0;
        // --help does not end the loop, so a bad argument after it still fails the parse.
        if (name == "-h" || name == "--help")
            options.help = true;
        else if (name == "-o" || name == "--output")
        {
            if (value.isEmpty())
                return invalid ("a file name, or - for standard output");
            // "-" needs no path check. Any other name goes through RenderPaths::refusal for
            // writing, and an empty result clears `error`.
            error = value == "-" ? juce::String() : RenderPaths::refusal (value, true);
            if (error.isNotEmpty())
                return false;
            options.output = value;
        }
        else if (name == "--preset")
            options.preset = value;
        else if (name == "--set")
        {
            // Requires an "=" and a non-empty ID: "=5" is rejected, while "Cutoff=" passes here
            // and its value is checked later.
            if (! value.containsChar ('=') || value.startsWithChar ('='))
                return invalid ("ID=VALUE");
            options.overrides.push_back (value);
        }
        else if (name == "--sample-rate")
        {
            if (! parseNumber (value, 8000.0, 384000.0, number))
                return invalid ("a sample rate of 8000 .. 384000 Hz");
            options.sampleRate = number;
        }
        else if (name == "--block-size")
        {
            // parseNumber accepts fractions, so 512.5 is rejected here by the whole-number test.
            if (! parseNumber (value, 1.0, 8192.0, number) || number != std::floor (number))
                return invalid ("a whole number of samples, 1 .. 8192");
            options.blockSize = (int) number;
        }
        else if (name == "--tempo")
        {
            if (! parseNumber (value, 1.0, 999.0, number))
                return invalid ("a tempo of 1 .. 999 BPM");
            options.tempo = number;
        }
        else if (name == "--time-signature")
        {
            double n = 0.0, d = 0.0;
            // Both parts must be whole numbers from 1 to 32, and D a power of two: 7/8 passes and
            // 4/6 fails.
            if (! parsePair (value, "/", 1.0, 32.0, n, d) || n != std::floor (n) || d != std::floor (d) || ! juce::isPowerOfTwo ((int) d))
                return invalid ("N/D, such as 4/4 or 7/8");
            options.numerator = (int) n;
            options.denominator = (int) d;
        }
        else if (name == "--start")
        {
            if (! parseNumber (value, 0.0, 1.0e6, number))
                return invalid ("a position of 0 or more quarter notes");
            options.startPosition = number;
        }
        else if (name == "--loop")
        {
            double a = 0.0, b = 0.0;
            // An empty or reversed cycle such as 4:4 or 8:2 is rejected.
            if (! parsePair (value, ":", 0.0, 1.0e6, a, b) || b <= a)
                return invalid ("A:B in quarter notes with A < B, such as 0:16");
            options.loopStart = a;
            options.loopEnd = b;
        }
        else if (name == "--stopped")
            options.playing = false;
        else if (name == "--tail")
        {
            if (! parseNumber (value, 0.0, 600.0, number))
                return invalid ("0 .. 600 seconds");
            options.tailSeconds = number;
        }
        else if (name == "--seed")
        {
            // The range ends at 2^32 - 1, so a whole number in it converts to uint32 exactly.
            if (! parseNumber (value, 0.0, 4294967295.0, number) || number != std::floor (number))
                return invalid ("a whole number 0 .. 4294967295");
            options.seed = (juce::uint32) number;
        }
        else if (name == "--vst3")
        {
            options.vst3 = true;
            // Without "=", the next argument is taken only when it looks like a bundle path. So in
            // "--vst3 song.mid", song.mid stays the input.
            if (attached)
                options.bundle = value;
            else if (i + 1 < arguments.size() && isBundlePath (arguments[i + 1]))
                options.bundle = arguments[++i];
        }
        else if (name == "--list-presets")
            options.listPresets = true;
        else if (name == "--list-parameters")
            options.listParameters = true;
        else if (name.startsWithChar ('-') && name.length() > 1)
        {
            error = "unknown option " + name + " (--help lists the options)";
            return false;
        }
        else if (inputGiven)
        {
            error = "more than one input: " + options.input + " and " + name;
            return false;
        }
        else
        {
            // The input is checked for reading; a non-empty refusal becomes the error.
            error = RenderPaths::refusal (name, false);
            if (error.isNotEmpty())
                return false;
            options.input = name;
            inputGiven = true;
        }
    }

    // Help and the two listings need no input.
    if (! inputGiven && ! options.help && ! options.listPresets && ! options.listParameters)
    {
        error = "no input given (--help shows the usage)";
        return false;
    }
    if (inputGiven && options.output.isEmpty())
        options.output = juce::File::createFileWithoutCheckingPath (options.input).getFileNameWithoutExtension() + ".wav";
    return true;
}
