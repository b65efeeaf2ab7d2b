/*
 * Drives the NimboDSPKernel directly. The constructor seeds the random source, sets the sample
 * rate, Nyquist values and ramp length, copies the ramp length into the parameter list and
 * prepares the kernel. setParameters rounds each value through the view's delivered and sets it
 * with a ramp. renderBlock writes the block's transport, then splits the block at MIDI through
 * forEachBlockSegment: events go to handleMidiEvent and each segment is rendered into at most two
 * channels.
 */
#include "KernelInstrument.h"

#include "engine/dsp/RandomGenerator.h"
#include "engine/parameters/LinearSmoother.h"
#include "processor/BlockSegment.h"

KernelInstrument::KernelInstrument (const HostParameterView& parameterView, double sampleRate, int channels, uint32_t seed)
    : view (parameterView)
{
    RandomGenerator::seed (seed);

    kernel.numOutputChannels = channels;
    kernel.sampleRate = (float) sampleRate;
    kernel.nyquist = (float) sampleRate * 0.5f;
    kernel.inverseNyquist = 1.0f / kernel.nyquist;
    kernel.rampSamples = rampSamplesForSampleRate (sampleRate);
    // The parameter list receives the same ramp length as the kernel, so both ramp over the same
    // number of samples.
    kernel.getParameterList().rampSamples = kernel.rampSamples;
    kernel.prepare();
}

void KernelInstrument::setParameters (const std::vector<std::pair<const Parameter*, float>>& values)
{
    for (const auto& [parameter, plain] : values)
        kernel.setParameter (parameter->index, view.delivered (*parameter, plain), kernel.rampSamples);
}

void KernelInstrument::renderBlock (const HostBlock& block, juce::MidiBuffer& midi, juce::AudioBuffer<float>& output)
{
    juce::ScopedNoDenormals noDenormals;
    kernel.transport = block.transport;

    float* channels[2] = { nullptr, nullptr };
    // At most two channels are written, and any further channels of the buffer are left untouched.
    const int count = juce::jmin (2, output.getNumChannels());
    for (int c = 0; c < count; ++c)
        channels[c] = output.getWritePointer (c);

    // Event times in tenths of a millisecond, as the processor stamps host MIDI; the render's
    // timeline stands in for the processor's clock.
    const double tenthsPerSample = 10000.0 / kernel.sampleRate;

    forEachBlockSegment (
        midi, output.getNumSamples(),
        [&] (const juce::uint8* data, int size, uint64_t position) {
            // Times come from the render's timeline. At 48 kHz one sample is 10000 / 48000 ≈ 0.208
            // tenths, so sample 4800 becomes 1000 tenths (100 ms). The cast truncates.
            const auto time = (int64_t) ((double) (block.start + (int64_t) position) * tenthsPerSample);
            kernel.handleMidiEvent (data, size, time, (int64_t) position);
        },
        [&] (const BlockSegment& segment) {
            // The output pointers are set before each segment, and they are cleared after the loop
            // so the kernel keeps no pointer into this buffer.
            kernel.outputChannels = channels;
            kernel.numOutputChannels = count;
            kernel.process (segment.end - segment.start, segment.start, 0);
        });
    kernel.outputChannels = nullptr;
}
