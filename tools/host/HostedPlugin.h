#pragma once

// A VST3 plug-in loaded from its bundle through JUCE's hosting, as a DAW loads it: the test
// host and the render tool drive it with MIDI and read back audio, parameters and state.

#include <juce_audio_processors/juce_audio_processors.h>

#include <memory>

class HostedPlugin
{
public:
    // Loads the bundle and creates an instance; returns null and fills `error` when it cannot.
    static std::unique_ptr<HostedPlugin> load (const juce::File& bundle, double sampleRate, int blockSize,
                                               juce::String& error);

    // Creates an instance of a plug-in found before, as a DAW does after its scan (finding the
    // plug-in in the bundle creates and destroys an instance of it).
    static std::unique_ptr<HostedPlugin> create (const juce::PluginDescription& description, double sampleRate,
                                                 int blockSize, juce::String& error);

    juce::AudioPluginInstance& instance() { return *plugin; }

    // The parameters a host would automate (the wrapper's bypass is included).
    juce::Array<juce::AudioProcessorParameter*> automatableParameters() const;

    // Renders numSamples in blocks of blockSize; `midi` event positions are absolute sample positions.
    juce::AudioBuffer<float> render (const juce::MidiBuffer& midi, int numSamples, int blockSize);

private:
    explicit HostedPlugin (std::unique_ptr<juce::AudioPluginInstance> p) : plugin (std::move (p)) {}

    std::unique_ptr<juce::AudioPluginInstance> plugin;
};
