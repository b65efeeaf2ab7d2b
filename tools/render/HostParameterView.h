#pragma once

// The engine's parameters as the plug-in shows them to a host: the same host parameter objects
// the plug-in builds (ranges, curves quantised to steps of 0.001, value texts), so the render
// tool reads "--set" texts, normalises values for a hosted VST3 and hands values to the
// in-process kernel exactly the way the plug-in's parameter state would.

#include "engine/parameters/ParameterList.h"

#include <juce_audio_processors/juce_audio_processors.h>

#include <map>
#include <memory>

class HostParameterView
{
public:
    explicit HostParameterView (const ParameterList& parameters);

    // By ID; an ID typed in another case is found too. Null when none matches.
    const Parameter* find (const juce::String& id) const;

    // A plain number within the range, or one of the parameter's texts ("1/16", "On",
    // "FilterCutoff", "250ms", "-6dB"). False, with the reason, for anything else.
    bool parseValue (const Parameter& parameter, const juce::String& text, float& plain, juce::String& error) const;

    // The normalised value a host sends for a plain value.
    float normalised (const Parameter& parameter, float plain) const;

    // The plain value the plug-in's parameter state hands its kernel after a host or preset set
    // `plain`: rounded to the host parameter's steps.
    float delivered (const Parameter& parameter, float plain) const;

    // ID, range, default and the accepted texts of every parameter, one per line.
    juce::String describe() const;

    const ParameterList& list;

private:
    juce::RangedAudioParameter& host (const Parameter& parameter) const;
    static bool isChoice (const Parameter& parameter);

    std::map<const Parameter*, std::unique_ptr<juce::RangedAudioParameter>> hostParameters;
};
