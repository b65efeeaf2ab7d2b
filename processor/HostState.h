#pragma once

// Writes and reads back the state chunk a host saved with its project: JUCE's binary XML block (the magic
// "VC2!", the little-endian byte length of the text, the XML text in UTF-8, a 0) holding the
// parameter state "Parameters" with the preset attributes "PresetName" and
// "HasPresetBeenModified", and "PresetFile" when the preset is a user preset: its file's name,
// which tells apart two files whose names differ only in case ("PAD" and "pad" both show as
// PAD). Releases that know no "PresetFile" still find the preset by its name.
//
// A chunk comes from a project file that may be damaged or made by anyone. Nothing of it becomes
// a juce::String before its header is checked; its text, which holds every string of the block,
// is read by the strict reader (StrictXmlReader: strict UTF-8, no document type, no entities but
// XML's own, no processing instructions, no repeated attributes, at most 32 levels deep and
// within its limits of size and count). Otherwise this reads what JUCE's getXmlFromBinary reads:
// the text is the next min(length, size - 8) bytes, up to the first 0 byte.
//
// A host saves what was restored, so a chunk is taken only when the state the plug-in will save
// from it reads back: JUCE's writer spells some characters longer than they may be read (a quote
// as "&quot;"), and loading adds a child for each parameter the chunk lacks.

#include "engine/parameters/ParameterList.h"

#include <juce_data_structures/juce_data_structures.h>

struct HostState
{
    juce::ValueTree parameters; // the "Parameters" tree without the preset attributes; invalid when refused
    juce::String presetName;    // empty when the chunk names none
    juce::String presetFile;    // empty when the chunk names none
    bool presetModified = false;
    juce::String error;         // why the chunk was refused; empty when it was read

    // With the parameters, the state comes back as loading makes it (sanitiseParameterState),
    // which is what is checked to read back.
    static HostState read (const void* data, int size, const ParameterList* parameters = nullptr);

    // The XML a chunk holds: the parameter state with the preset attributes added (the file's
    // name only when there is one).
    static std::unique_ptr<juce::XmlElement> toXml (juce::ValueTree parameters, const juce::String& presetName,
                                                    bool presetModified, const juce::String& presetFile = {});
};
