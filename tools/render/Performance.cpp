/*
 * Reads the render tool's input into a Performance. readPerformance loads a regular file of at
 * most 16 MiB and picks a reader by content. Bytes starting with "MThd" go to readMidiFile. Other
 * bytes under a .mid or .midi name are refused. Anything else must be valid UTF-8 and is parsed as
 * a scenario. readMidiFile places every channel message of every track at a time in seconds, and
 * sortEvents then orders them.
 */
#include "Performance.h"

#include "Scenario.h"

#include "presets/RegularFile.h"
#include "presets/Utf8Validator.h"

#include <algorithm>
#include <cstring>

namespace
{
// 16 << 20 bytes is 16 MiB.
constexpr size_t maximumInputBytes = 16 << 20;

bool readMidiFile (const juce::MemoryBlock& data, std::optional<double> tempo, Performance& result, juce::String& error)
{
    juce::MemoryInputStream stream (data, false);
    juce::MidiFile file;
    if (! file.readFrom (stream, true))
    {
        error = "not a readable standard MIDI file";
        return false;
    }

    // The host clock runs at the file's first tempo; the file's own tempo changes still place its
    // events, unless a tempo is given, which then places every tick.
    juce::MidiMessageSequence tempoEvents;
    file.findAllTempoEvents (tempoEvents);
    double fileTempo = 120.0;
    // Only the first tempo event sets the clock's tempo. A non-positive seconds-per-quarter value
    // keeps 120.
    if (tempoEvents.getNumEvents() > 0)
        if (const double quarter = tempoEvents.getEventPointer (0)->message.getTempoSecondsPerQuarterNote(); quarter > 0.0)
            fileTempo = 60.0 / quarter;

    result = {};
    result.tempo = tempo.value_or (fileTempo);

    // With SMPTE timing the time format is not positive, so even a given tempo cannot place ticks,
    // and the file's own timing is converted to seconds.
    const int ticksPerQuarter = file.getTimeFormat();
    const bool placeAtGivenTempo = tempo.has_value() && ticksPerQuarter > 0;
    if (! placeAtGivenTempo)
        file.convertTimestampTicksToSeconds();
    // Example: at tempo 120 with 480 ticks per quarter, one tick is 60 / (120 * 480) = 1/960 s, so
    // tick 960 falls at 1 s. After conversion the timestamps are already in seconds, so the factor
    // is 1.
    const double secondsPerTick = placeAtGivenTempo ? 60.0 / (*tempo * ticksPerQuarter) : 1.0;

    for (int t = 0; t < file.getNumTracks(); ++t)
    {
        for (const auto* holder : *file.getTrack (t))
        {
            const auto& message = holder->message;
            // Negative times are clamped to 0. Every message, meta events included, can extend
            // endSeconds, but only status bytes 0x80..0xEF (channel messages) are kept as events.
            const double seconds = std::max (0.0, message.getTimeStamp() * secondsPerTick);
            result.endSeconds = std::max (result.endSeconds, seconds);
            if (message.getRawDataSize() > 0 && message.getRawData()[0] >= 0x80 && message.getRawData()[0] < 0xF0)
                result.events.push_back ({ seconds, message });
        }
    }
    result.sortEvents();
    return true;
}

// Why an input that was not loaded is refused.
const char* refusal (RegularFile::Status status)
{
    switch (status)
    {
        case RegularFile::Status::missing: return "does not exist";
        case RegularFile::Status::notRegular: return "is not a regular file (a folder, pipe or device)";
        case RegularFile::Status::tooLarge: return "is too large for a MIDI file or a scenario";
        case RegularFile::Status::notNow: return "cannot be read just now (too many files are open or memory is short)";
        // A loaded or unreadable status falls through to the generic message.
        case RegularFile::Status::loaded:
        case RegularFile::Status::unreadable: break;
    }
    return "cannot be read";
}
} // namespace

void Performance::sortEvents()
{
    // stable_sort keeps the input order among events at the same time that are both note-offs or
    // both not.
    std::stable_sort (events.begin(), events.end(), [] (const Event& a, const Event& b) {
        if (a.seconds != b.seconds)
            return a.seconds < b.seconds;
        return a.message.isNoteOff() && ! b.message.isNoteOff();
    });
}

bool readPerformance (const juce::String& name, std::optional<double> tempo, Performance& result, juce::String& error)
{
    // As the plug-in reads outside files: a device would be read without end and a named pipe
    // would wait for a writer, so only a regular file is opened.
    const auto input = RegularFile::read (juce::File::createFileWithoutCheckingPath (name), maximumInputBytes);
    if (input.status != RegularFile::Status::loaded)
    {
        error = name + " " + refusal (input.status);
        return false;
    }
    const auto& data = input.data;
    // The extension is checked ignoring case, so ".MID" counts too.
    const bool named = name.endsWithIgnoreCase (".mid") || name.endsWithIgnoreCase (".midi");

    juce::String problem;
    bool read = false;
    // The order of the tests matters. The header test comes before the name test, so a MIDI file
    // under any name is read as MIDI. The UTF-8 test comes before data.toString.
    if (data.isEmpty())
        problem = "the file is empty";
    else if (data.getSize() >= 4 && std::memcmp (data.getData(), "MThd", 4) == 0)
        read = readMidiFile (data, tempo, result, problem);
    else if (named)
        problem = "not a standard MIDI file (it does not start with \"MThd\")";
    else if (! Utf8Validator::isValid (data.getData(), data.getSize())) // before any juce::String is made of it
        problem = "not UTF-8 text";
    else
        read = parseScenario (data.toString(), tempo, result, problem);
    // The reader's message is prefixed with the input's name.
    if (! read)
        error = name + ": " + problem;
    return read;
}
