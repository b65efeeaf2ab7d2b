#pragma once

// Shared by the integration tests that load the built VST3 bundle through JUCE's VST3 hosting:
// loading, MIDI, signal checks, and JUCE's VST3 host state format (an XML document whose
// "IComponent" element holds the plug-in's component state in base64; the JUCE wrapper appends
// its own private data to the plug-in's chunk there).

#include "HostedPlugin.h"
#include "engine/parameters/NimboParameterList.h"
#include "ToneFrequency.h"
#include "juce/MessageLoop.h"

#include <gtest/gtest.h>

#include <cmath>
#include <cstring>
#include <memory>
#include <vector>

namespace hosted
{
inline juce::File bundle() { return juce::File (BRIMTAL_VST3_BUNDLE); }

// A new instance of the bundle's plug-in, prepared; the bundle is scanned once per test process.
inline std::unique_ptr<HostedPlugin> load (double sampleRate = 48000.0, int blockSize = 512)
{
    static const auto description = [] {
        juce::VST3PluginFormat format;
        juce::OwnedArray<juce::PluginDescription> types;
        format.findAllTypesForFile (types, bundle().getFullPathName());
        return types.isEmpty() ? juce::PluginDescription() : *types[0];
    }();

    juce::String error = "no plug-in found in " + bundle().getFullPathName();
    auto plugin = description.name.isEmpty() ? nullptr : HostedPlugin::create (description, sampleRate, blockSize, error);
    EXPECT_NE (plugin, nullptr) << error;
    return plugin;
}

inline juce::MidiBuffer notes (std::initializer_list<std::pair<int, juce::MidiMessage>> events)
{
    juce::MidiBuffer midi;
    for (const auto& [position, message] : events)
        midi.addEvent (message, position);
    return midi;
}

inline bool allFinite (const juce::AudioBuffer<float>& b)
{
    for (int c = 0; c < b.getNumChannels(); ++c)
        for (int i = 0; i < b.getNumSamples(); ++i)
            if (! std::isfinite (b.getSample (c, i)))
                return false;
    return true;
}

inline double fundamental (const float* x, int length, double sampleRate)
{
    return toneFrequency (x, length, sampleRate);
}

inline juce::MemoryBlock stateOf (juce::AudioProcessor& p)
{
    juce::MemoryBlock block;
    p.getStateInformation (block);
    return block;
}

inline void setState (juce::AudioProcessor& p, const juce::MemoryBlock& block)
{
    p.setStateInformation (block.getData(), (int) block.getSize());
}

// The component state inside a JUCE VST3 host state, as the plug-in's wrapper wrote it.
inline juce::MemoryBlock componentData (const juce::MemoryBlock& hostState)
{
    juce::MemoryBlock data;
    if (auto xml = juce::AudioProcessor::getXmlFromBinary (hostState.getData(), (int) hostState.getSize()))
        if (auto* component = xml->getChildByName ("IComponent"))
            data.fromBase64Encoding (component->getAllSubText());
    return data;
}

// The plug-in's own chunk: the component data without the wrapper's trailer (eight zero bytes,
// the private data, its size as a 64-bit integer, then "JUCEPrivateData").
inline juce::MemoryBlock pluginChunk (const juce::MemoryBlock& hostState)
{
    auto data = componentData (hostState);
    const juce::String magic ("JUCEPrivateData");
    const auto magicSize = (size_t) magic.length();
    const auto* bytes = static_cast<const char*> (data.getData());
    if (data.getSize() >= magicSize + 16 && std::memcmp (bytes + data.getSize() - magicSize, magic.toRawUTF8(), magicSize) == 0)
    {
        juce::uint64 privateSize = 0;
        std::memcpy (&privateSize, bytes + data.getSize() - magicSize - 8, 8);
        if (privateSize + magicSize + 16 <= data.getSize())
            data.setSize (data.getSize() - magicSize - 16 - (size_t) privateSize);
    }
    return data;
}

inline std::unique_ptr<juce::XmlElement> pluginState (const juce::MemoryBlock& hostState)
{
    const auto chunk = pluginChunk (hostState);
    return juce::AudioProcessor::getXmlFromBinary (chunk.getData(), (int) chunk.getSize());
}

// A well-formed host state around the given component data (and controller data, when given):
// the host hands the bytes to the plug-in unchanged.
inline juce::MemoryBlock hostStateAround (const juce::MemoryBlock& component, const juce::MemoryBlock& controller = {})
{
    juce::XmlElement state ("VST3PluginState");
    state.createNewChildElement ("IComponent")->addTextElement (component.toBase64Encoding());
    if (controller.getSize() > 0)
        state.createNewChildElement ("IEditController")->addTextElement (controller.toBase64Encoding());
    juce::MemoryBlock block;
    juce::AudioProcessor::copyXmlToBinary (state, block);
    return block;
}

inline juce::MemoryBlock binaryXml (const juce::XmlElement& xml)
{
    juce::MemoryBlock block;
    juce::AudioProcessor::copyXmlToBinary (xml, block);
    return block;
}

// A curved float parameter's host range works in steps of 0.001 of its normalised value.
inline bool isCurved (const Parameter& p)
{
    return p.toPlain != nullptr && p.toNormalised != nullptr && p.unit != unitInteger && p.unit != unitOnOff;
}

// The host parameter value for an engine parameter's plain value: the engine's own curve, in
// the steps the plug-in's host parameter uses.
inline float hostValueFor (const Parameter& p, float plain)
{
    const float n = p.toNormalisedValue (plain);
    return isCurved (p) ? std::round (n * 1000.0f) / 1000.0f : n;
}

inline juce::AudioProcessorParameter* parameterNamed (juce::AudioPluginInstance& plugin, const juce::String& name)
{
    for (auto* p : plugin.getParameters())
        if (p->getName (1024) == name)
            return p;
    return nullptr;
}
} // namespace hosted
