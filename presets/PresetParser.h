#pragma once

// Turns preset files into parameter states and parameter states into preset files; reads the
// categories of a preset file and the information of a factory pack.
//
// A preset file is a property list: a root element whose first child is a dictionary of "key"
// elements, each followed by its value ("real", "integer", "string", or an "array" of strings
// for "Categories"). Parameters are found by ID in the engine's parameter list and in the
// parameter state tree ("PARAM" children with "id" and "value").

#include "presets/PackInfo.h"

#include "engine/parameters/ParameterList.h"

#include <juce_data_structures/juce_data_structures.h>

#include <map>
#include <vector>

struct PresetData
{
    juce::ValueTree state;
    std::map<juce::String, juce::String> extraStrings;
    // Why the document is no preset file (no document, no dictionary, no key); empty
    // when it was read. A state read with an error is the default state.
    juce::String error;
};

class PresetParser
{
public:
    virtual ~PresetParser() = default;

    // Starts from a copy of defaultState and applies every key the document (a file's root
    // element, see PresetDocument) sets. Numbers that
    // are not finite become the parameter's default, numbers outside the parameter's range are
    // clamped into it, keys that name no parameter are ignored.
    virtual PresetData readPreset (juce::ValueTree defaultState, const juce::XmlElement* document, ParameterList* parameters);

    // A new "plist" element; the caller owns it.
    virtual juce::XmlElement* writePreset (juce::ValueTree state, ParameterList* parameters,
                                           std::vector<juce::String> categories);

    virtual void writeExtraKeys (juce::XmlElement& dictionary) {}

    virtual PackInfo readPackInfo (const juce::XmlElement* document);

    // Hooks around the host state chunk; nothing to add in this product.
    virtual void prepareHostState (juce::ValueTree& state) {}
    virtual void restoreHostState (juce::XmlElement& state) {}

    // The keys whose string values readPreset also hands back in extraStrings.
    std::vector<juce::String> extraStringKeys;
};

// The lower-cased categories of a preset file, in file order, as many and as long as
// PresetListing keeps; empty when it has none.
std::vector<juce::String> readCategories (const juce::XmlElement* document);
