#pragma once

// What the render tool plays through: the engine in-process (KernelInstrument) or the built
// VST3 bundle (HostedInstrument). Both receive the same parameter values, host blocks and MIDI.

#include "HostTimeline.h"
#include "Performance.h"

#include "engine/parameters/Parameter.h"

#include <juce_audio_basics/juce_audio_basics.h>

#include <utility>
#include <vector>

class RenderInstrument
{
public:
    virtual ~RenderInstrument() = default;

    // Every parameter's plain value, before the first block.
    virtual void setParameters (const std::vector<std::pair<const Parameter*, float>>& values) = 0;

    // One host block: `midi` positions are relative to the block, `output` is block.length long.
    virtual void renderBlock (const HostBlock& block, juce::MidiBuffer& midi, juce::AudioBuffer<float>& output) = 0;
};

// Plays the performance through the planned blocks; returns the audio of the blocks at and after
// sample 0 (the pre-roll is rendered and dropped).
juce::AudioBuffer<float> renderPerformance (RenderInstrument& instrument, const std::vector<HostBlock>& blocks,
                                            const Performance& performance, double sampleRate, int channels);
