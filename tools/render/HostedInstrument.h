#pragma once

// The built VST3 bundle loaded through JUCE's VST3 hosting, as a DAW runs it: the tool is its
// play head, parameters are set through the plug-in's host parameters (found by name, which is
// the parameter's ID) and MIDI arrives with each block.

#include "HostParameterView.h"
#include "RenderInstrument.h"

#include "HostedPlugin.h"

#include <map>
#include <memory>

class HostedInstrument : public RenderInstrument, private juce::AudioPlayHead
{
public:
    // Null, with the reason, when the bundle cannot be loaded or lacks one of the parameters.
    static std::unique_ptr<HostedInstrument> load (const juce::File& bundle, const HostParameterView& view, double sampleRate,
                                                   int blockSize, juce::String& error);

    ~HostedInstrument() override;

    void setParameters (const std::vector<std::pair<const Parameter*, float>>& values) override;
    void renderBlock (const HostBlock& block, juce::MidiBuffer& midi, juce::AudioBuffer<float>& output) override;

private:
    HostedInstrument (std::unique_ptr<HostedPlugin> plugin, const HostParameterView& view);

    juce::Optional<PositionInfo> getPosition() const override;

    std::unique_ptr<HostedPlugin> hosted;
    const HostParameterView& view;
    std::map<juce::String, juce::AudioProcessorParameter*> byName;
    TransportState transport;
    bool looping = false;
};
