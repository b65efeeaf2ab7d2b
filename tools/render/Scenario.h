#pragma once

// The render tool's text scenario: a few readable lines of notes and controllers (the format is
// in scenarioFormatHelp, which --help prints).

#include "Performance.h"

extern const char* const scenarioFormatHelp;

// Parses a scenario. `tempo`, when given, replaces the scenario's own "tempo" line. False, with
// the line number and what is wrong, for text that is not a scenario.
bool parseScenario (const juce::String& text, std::optional<double> tempo, Performance& result, juce::String& error);

// "C4" (60), "F#2", "Bb-1", or a MIDI note number; -1 when the text names no note 0..127.
int parseNoteName (const juce::String& text);
