#pragma once

// The settings file lies in the user's folder, where anything may write it, and JUCE's
// juce::PropertiesFile makes a juce::String of every key and value in it without looking at
// the bytes. So before JUCE reads it (when the processor opens it, and at every reload) it is
// checked the way the preset files are: in JUCE's binary forms (compressed or not) every
// string must be strict UTF-8; a file in JUCE's XML form opens through the preset-file guards.

#include <juce_core/juce_core.h>

// Why JUCE must not read the settings file; empty when it may, or when there is no file.
juce::String checkSettingsFile (const juce::File& file);

// Moves the settings file aside, to a sibling named after it with ".unreadable" added (or a free
// variant of that name), so that what it held is kept while a fresh file takes its place. True
// when it was moved.
bool setAsideSettingsFile (const juce::File& file);
