/*
 * Loads a VST3 plug-in through JUCE's VST3 format and renders audio from it. load scans a bundle
 * for plug-in descriptions and passes the first one to create. create makes an instance, enables
 * its buses and prepares it at the given rate and block size before wrapping it. render feeds
 * MIDI, placed at absolute sample positions, through processBlock one block at a time and collects
 * every block's output into one buffer.
 */
#include "HostedPlugin.h"

std::unique_ptr<HostedPlugin> HostedPlugin::load (const juce::File& bundle, double sampleRate, int blockSize,
                                                  juce::String& error)
{
    juce::VST3PluginFormat format;
    juce::OwnedArray<juce::PluginDescription> types;
    format.findAllTypesForFile (types, bundle.getFullPathName());

    if (types.isEmpty())
    {
        error = "no plug-in found in " + bundle.getFullPathName();
        return nullptr;
    }

    // A bundle that holds several plug-ins yields several descriptions, and only the first is
    // used.
    return create (*types[0], sampleRate, blockSize, error);
}

std::unique_ptr<HostedPlugin> HostedPlugin::create (const juce::PluginDescription& description, double sampleRate,
                                                    int blockSize, juce::String& error)
{
    juce::VST3PluginFormat format;
    auto instance = format.createInstanceFromDescription (description, sampleRate, blockSize, error);
    if (instance == nullptr)
        return nullptr;

    // Buses are enabled before the plug-in is prepared, so the output channel count that render
    // reads includes every bus.
    instance->enableAllBuses();
    instance->setRateAndBufferSizeDetails (sampleRate, blockSize);
    instance->prepareToPlay (sampleRate, blockSize);
    return std::unique_ptr<HostedPlugin> (new HostedPlugin (std::move (instance)));
}

juce::Array<juce::AudioProcessorParameter*> HostedPlugin::automatableParameters() const
{
    juce::Array<juce::AudioProcessorParameter*> result;
    for (auto* p : plugin->getParameters())
        if (p->isAutomatable())
            result.add (p);
    return result;
}

juce::AudioBuffer<float> HostedPlugin::render (const juce::MidiBuffer& midi, int numSamples, int blockSize)
{
    // At least one channel is kept, so a plug-in with no outputs still yields a buffer numSamples
    // long.
    const int channels = juce::jmax (plugin->getTotalNumOutputChannels(), 1);
    juce::AudioBuffer<float> output (channels, numSamples);
    juce::AudioBuffer<float> block (channels, blockSize);
    juce::MidiBuffer blockMidi;

    for (int start = 0; start < numSamples; start += blockSize)
    {
        const int n = juce::jmin (blockSize, numSamples - start);
        // The last block may be shorter: with numSamples 1000 and blockSize 512, the blocks hold
        // 512 and 488 samples. With avoidReallocating set, the memory already held is reused.
        block.setSize (channels, n, false, false, true);
        block.clear();
        blockMidi.clear();
        // Copies the events in [start, start + n) and shifts them by -start, so an event at sample
        // 600 lands at 88 in the second block.
        blockMidi.addEvents (midi, start, n, -start);

        plugin->processBlock (block, blockMidi);

        for (int c = 0; c < channels; ++c)
            output.copyFrom (c, start, block, c, 0, n);
    }
    return output;
}
