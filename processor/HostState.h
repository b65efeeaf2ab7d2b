#pragma once

// Writes and reads back the state chunk a host saved with its project: JUCE's binary XML block (the magic
// "VC2!", the little-endian byte length of the text, the XML text in UTF-8, a 0) holding the
// parameter state "Parameters" with the preset attributes "PresetName" and
// "HasPresetBeenModified".
//
// A chunk comes from a project file that may be damaged or made by anyone. Nothing of it becomes
// a juce::String before its header is checked and every byte of its text, which holds every
// string of the block, passed the strict UTF-8 check; the text then opens through the same
// guards as a preset file (no entity declarations, no processing instructions, no deep nesting).
// Otherwise this reads what JUCE's getXmlFromBinary reads: the text is the next
// min(length, size - 8) bytes, up to the first 0 byte.

#include <juce_data_structures/juce_data_structures.h>

struct HostState
{
    juce::ValueTree parameters; // the "Parameters" tree without the preset attributes; invalid when refused
    juce::String presetName;    // empty when the chunk names none
    bool presetModified = false;
    juce::String error;         // why the chunk was refused; empty when it was read

    static HostState read (const void* data, int size);

    // The XML a chunk holds: the parameter state with the two preset attributes added.
    static std::unique_ptr<juce::XmlElement> toXml (juce::ValueTree parameters, const juce::String& presetName,
                                                    bool presetModified);
};
