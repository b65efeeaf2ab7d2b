#pragma once

// The engine in-process, driven the way the plug-in's processor drives it: prepared with the
// processor's ramp length, the host transport written before every block, each block cut into
// segments at note events with the segment's MIDI handed over first, every output channel
// receiving the mono result. Parameter values reach it as the plug-in's parameter state would
// deliver them (rounded to the host parameter's steps).

#include "HostParameterView.h"
#include "RenderInstrument.h"

#include "engine/kernel/NimboDSPKernel.h"

class KernelInstrument : public RenderInstrument
{
public:
    // `seed` seeds the engine's random source (the plug-in seeds it with the time), so a render
    // can be repeated exactly.
    KernelInstrument (const HostParameterView& view, double sampleRate, int channels, uint32_t seed);

    void setParameters (const std::vector<std::pair<const Parameter*, float>>& values) override;
    void renderBlock (const HostBlock& block, juce::MidiBuffer& midi, juce::AudioBuffer<float>& output) override;

private:
    const HostParameterView& view;
    NimboDSPKernel kernel;
};
