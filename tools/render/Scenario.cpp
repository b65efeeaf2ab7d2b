/*
 * Turns scenario text into a Performance in two passes. parseScenario splits each line into words
 * and handles the tempo, time and end directives itself. It hands each timed line to parseEvent,
 * which appends MIDI messages to a pending list with their times still in the file's unit. Only
 * after every line is read are those times converted to seconds, so a directive affects every line
 * wherever it stands. The first bad line stops the parse, and the error carries that line's
 * number.
 */
#include "Scenario.h"

#include "presets/LetterCase.h"

#include <cmath>
#include <cstdlib>

const char* const scenarioFormatHelp = R"(Scenario files (any input that is not a standard MIDI file):
  One event or setting per line; '#' starts a comment. Times count from the first rendered
  sample, in beats (quarter notes) unless the file says "time seconds".

    tempo 120                    host tempo in BPM (--tempo overrides it; default 120)
    time beats                   times are beats (default) or "time seconds"
    end 16                       render at least up to this time (then the tail)

    0     on    C4 100           note on: note name or number (C4 = 60), velocity 1..127 (default 100)
    1.5   off   C4               note off
    2     note  E4 0.5 90        note on at 2, off half a beat later; velocity optional
    2     cc    1 64             controller 0..127, value 0..127 (1 mod wheel, 64 sustain, 74 slide)
    2.25  bend  -0.5             pitch bend -1..1 (0 is the centre)
    3     pressure 80            channel pressure 0..127
    3     on    G4 100 ch 2      any event may end with "ch N" (MIDI channel 1..16, default 1)

  Directives apply to the whole file wherever they stand. At equal times note-offs come first.)";

namespace
{
// True only when the whole text is a finite number: strtod must consume at least one character and
// stop at the terminator. So "1.5x", "" and "inf" fail, while "1.5" and "-2e1" pass. `value` is
// written even when the check fails.
bool parseNumber (const juce::String& text, double& value)
{
    const auto* start = text.toRawUTF8();
    char* end = nullptr;
    value = std::strtod (start, &end);
    return text.isNotEmpty() && end != start && *end == 0 && std::isfinite (value);
}

// Accepts only whole numbers within low..high, in any form parseNumber takes: "3", "3.0" and "3e0"
// give 3. "2.5", or 200 against a high of 127, fails and leaves `value` untouched.
bool parseInteger (const juce::String& text, int low, int high, int& value)
{
    double number = 0.0;
    if (! parseNumber (text, number) || number != std::floor (number) || number < low || number > high)
        return false;
    value = (int) number;
    return true;
}

// An event whose time is still in beats or seconds, as the file says; the unit is known only after
// all lines are read.
struct PendingEvent
{
    double time = 0.0; // in the scenario's unit
    juce::MidiMessage message;
};

// One scenario line's event words after the time: its kind, its arguments and an optional
// trailing "ch N". Appends the line's MIDI messages to `events`.
juce::String parseEvent (double time, juce::StringArray words, std::vector<PendingEvent>& events)
{
    // A trailing "ch N" is taken off before the kind is read, so the argument counts below never
    // include it: "on G4 100 ch 2" becomes "on G4 100" on channel 2.
    int channel = 1;
    if (words.size() >= 2 && equalsIgnoringCase (words[words.size() - 2], "ch"))
    {
        if (! parseInteger (words[words.size() - 1], 1, 16, channel))
            return "the channel must be 1..16";
        words.removeRange (words.size() - 2, 2);
    }

    const auto kind = lowerCase (words[0]);
    const int arguments = words.size() - 1;
    auto add = [&] (double at, const juce::MidiMessage& m) { events.push_back ({ at, m }); };

    if (kind == "on" || kind == "note")
    {
        // "on" takes NOTE [VELOCITY] and "note" takes NOTE LENGTH [VELOCITY], so the optional
        // velocity sits at word needed + 1 in both.
        const int needed = kind == "on" ? 1 : 2;
        if (arguments < needed || arguments > needed + 1)
            return kind == "on" ? "expected: on NOTE [VELOCITY]" : "expected: note NOTE LENGTH [VELOCITY]";
        const int note = parseNoteName (words[1]);
        if (note < 0)
            return "'" + words[1] + "' is no note (C-1 .. G9, or 0..127)";
        int velocity = 100;
        if (arguments > needed && ! parseInteger (words[needed + 1], 1, 127, velocity))
            return "the velocity must be 1..127";
        add (time, juce::MidiMessage::noteOn (channel, note, (juce::uint8) velocity));

        if (kind == "note")
        {
            double length = 0.0;
            // The note-off lands `length` later, in the same unit as `time`. A bad length returns
            // an error even though the note-on is already added, and parseScenario then rejects
            // the whole file.
            if (! parseNumber (words[2], length) || length <= 0.0)
                return "the note length must be a number above 0";
            add (time + length, juce::MidiMessage::noteOff (channel, note));
        }
        return {};
    }
    if (kind == "off")
    {
        const int note = arguments == 1 ? parseNoteName (words[1]) : -1;
        if (note < 0)
            return "expected: off NOTE";
        add (time, juce::MidiMessage::noteOff (channel, note));
        return {};
    }
    if (kind == "cc")
    {
        int number = 0, value = 0;
        if (arguments != 2 || ! parseInteger (words[1], 0, 127, number) || ! parseInteger (words[2], 0, 127, value))
            return "expected: cc NUMBER VALUE (both 0..127)";
        add (time, juce::MidiMessage::controllerEvent (channel, number, value));
        return {};
    }
    if (kind == "bend")
    {
        double amount = 0.0;
        if (arguments != 1 || ! parseNumber (words[1], amount) || amount < -1.0 || amount > 1.0)
            return "expected: bend AMOUNT (-1..1)";
        // Maps -1..1 onto the 14-bit wheel around 8192: -1 gives 0, 0 gives 8192 and 0.5 gives
        // 12288. 1 gives 16384, which jlimit pulls down to 16383.
        const int value = juce::jlimit (0, 16383, (int) std::lround (8192.0 + amount * 8192.0));
        add (time, juce::MidiMessage::pitchWheel (channel, value));
        return {};
    }
    if (kind == "pressure")
    {
        int value = 0;
        if (arguments != 1 || ! parseInteger (words[1], 0, 127, value))
            return "expected: pressure VALUE (0..127)";
        add (time, juce::MidiMessage::channelPressureChange (channel, value));
        return {};
    }
    return "unknown event '" + words[0] + "' (on, off, note, cc, bend, pressure)";
}
} // namespace

// Tries a plain number first, so "60" is note 60; otherwise reads LETTER, an optional '#' or 'b',
// then OCTAVE.
int parseNoteName (const juce::String& text)
{
    int number = 0;
    if (parseInteger (text, 0, 127, number))
        return number;

    const auto t = text.trim();
    // Semitones above C for the letters A..G, indexed by letter - 'A'.
    static const int semitones[] = { 9, 11, 0, 2, 4, 5, 7 }; // A B C D E F G
    const auto letter = upperCaseLetter (t[0]);
    if (t.length() < 2 || letter < 'A' || letter > 'G')
        return -1;

    int note = semitones[letter - 'A'];
    int i = 1;
    // Only '#' and a lowercase 'b' alter the note, and only in the second position; a 'b' in the
    // first position is read by upperCaseLetter as a letter.
    if (t[i] == '#')
        ++note, ++i;
    else if (t[i] == 'b')
        --note, ++i;

    int octave = 0;
    if (! parseInteger (t.substring (i), -1, 9, octave))
        return -1;
    // Octave -1 starts at 0: "C4" is 0 + 5 * 12 = 60, "Bb-1" is 10 and "G9" is 127. "A9" (129) and
    // "Cb-1" (-1) fall outside the range and give -1.
    note += (octave + 1) * 12;
    return note >= 0 && note <= 127 ? note : -1;
}

bool parseScenario (const juce::String& text, std::optional<double> tempo, Performance& result, juce::String& error)
{
    std::vector<PendingEvent> events;
    bool inSeconds = false;
    double fileTempo = 120.0;
    double end = 0.0;

    const auto lines = juce::StringArray::fromLines (text);
    for (int n = 0; n < lines.size(); ++n)
    {
        // Everything from '#' on is dropped, then the line splits at spaces and tabs; empty tokens
        // from repeated separators are filtered out next.
        const auto words = juce::StringArray::fromTokens (lines[n].upToFirstOccurrenceOf ("#", false, false), " \t", "");
        juce::StringArray used;
        for (const auto& w : words)
            if (w.isNotEmpty())
                used.add (w);
        if (used.isEmpty())
            continue;

        auto fail = [&] (const juce::String& message) {
            error = "line " + juce::String (n + 1) + ": " + message;
            return false;
        };

        const auto first = lowerCase (used[0]);
        double number = 0.0;
        // Directive names are compared without case, but the unit word after "time" must be
        // lowercase.
        if (first == "tempo")
        {
            if (used.size() != 2 || ! parseNumber (used[1], number) || number < 1.0 || number > 999.0)
                return fail ("expected: tempo BPM (1..999)");
            // A later tempo line overwrites an earlier one.
            fileTempo = number;
        }
        else if (first == "time")
        {
            if (used.size() != 2 || (used[1] != "beats" && used[1] != "seconds"))
                return fail ("expected: time beats, or time seconds");
            inSeconds = used[1] == "seconds";
        }
        else if (first == "end")
        {
            if (used.size() != 2 || ! parseNumber (used[1], number) || number < 0.0)
                return fail ("expected: end TIME");
            // Several end lines keep the largest value.
            end = std::max (end, number);
        }
        else if (parseNumber (used[0], number))
        {
            // A line whose first word is a number is an event. The time word is removed so that
            // parseEvent sees the kind first.
            if (number < 0.0)
                return fail ("times start at 0");
            if (used.size() < 2)
                return fail ("a time needs an event after it");
            used.remove (0);
            const auto problem = parseEvent (number, used, events);
            if (problem.isNotEmpty())
                return fail (problem);
        }
        else
        {
            return fail ("'" + used[0] + "' is neither a time nor tempo, time or end");
        }
    }

    // `result` is rebuilt only here, so a failed parse leaves it as it was.
    result = {};
    result.tempo = tempo.value_or (fileTempo);
    // The tempo argument wins over the file's tempo line. In beats, one beat lasts 60 / tempo
    // seconds: at 120 BPM an event at 2 beats lands at 1 s.
    const double toSeconds = inSeconds ? 1.0 : 60.0 / result.tempo;
    for (const auto& e : events)
    {
        result.events.push_back ({ e.time * toSeconds, e.message });
        // The end grows to the last event time, note-offs from "note" lines included; an explicit
        // end can only extend it.
        end = std::max (end, e.time);
    }
    result.endSeconds = end * toSeconds;
    // Events were collected in file order; ordering them is left to Performance::sortEvents.
    result.sortEvents();
    return true;
}
