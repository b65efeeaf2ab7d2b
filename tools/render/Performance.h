#pragma once

// What the render tool plays: MIDI messages at times in seconds from the first rendered sample,
// read from a standard MIDI file or from a text scenario (Scenario.h), and the tempo the host
// clock runs at.

#include <juce_audio_basics/juce_audio_basics.h>

#include <optional>
#include <vector>

struct Performance
{
    struct Event
    {
        double seconds = 0.0;
        juce::MidiMessage message;
    };

    std::vector<Event> events; // in playing order (see sortEvents)
    double tempo = 120.0;      // quarter notes per minute
    double endSeconds = 0.0;   // the last event, or a later end the input names

    // By time; at equal times note-offs come first, so a note released and struck again on the
    // same beat is struck again whatever order the input lists the two in.
    void sortEvents();
};

// Reads a standard MIDI file or a text scenario from the file a name leads to (taken as the
// system takes it, RenderPaths.h). A MIDI file is recognised by its header, whatever its name;
// a name ending in .mid or .midi promises one, so anything else there is refused, never played
// as a scenario. An empty file is refused too: nothing to play is a mistake, never a render of
// silence. `tempo`, when given, replaces the input's own: scenario beats and MIDI file ticks are
// then placed at that tempo. False, with a message, for input that cannot be read: only a
// regular file of at most 16 MiB is opened (RegularFile), never a folder, pipe or device.
bool readPerformance (const juce::String& name, std::optional<double> tempo, Performance& result, juce::String& error);
