#pragma once

// A prepared NimboDSPKernel with helpers to send MIDI, queue note records on its voice and render
// passages in calls of a chosen size, as a host would drive it. Parameter changes apply at once
// (no default ramp) unless a test sets kernel.rampSamples. One sample has been rendered, so the
// kernel's first hand-over of its (empty) note state is done before a test queues records.

#include "engine/kernel/NimboDSPKernel.h"
#include "engine/parameters/NimboParameterList.h"

#include <cstdint>
#include <vector>

struct KernelRig
{
    explicit KernelRig (double sampleRate = 48000.0, int32_t channels = 2)
    {
        kernel.sampleRate = sampleRate;
        kernel.nyquist = (float) (sampleRate * 0.5);
        kernel.inverseNyquist = 1.0f / kernel.nyquist;
        kernel.numOutputChannels = channels;
        kernel.prepare();
        kernel.process (1, 0, 0);
        buffers.assign ((std::size_t) channels, std::vector<float> (kMaxBlockSize));
    }

    // A plain value, applied at the next render call without a ramp.
    void set (int32_t index, float value) { kernel.setParameter (index, value, 0); }

    void midi (uint8_t status, uint8_t data1, uint8_t data2)
    {
        const uint8_t bytes[] = { status, data1, data2 };
        kernel.handleMidiEvent (bytes, 3, 0, 0);
    }
    void noteOn (int note, int velocity = 100, int channel = 0) { midi ((uint8_t) (0x90 | channel), (uint8_t) note, (uint8_t) velocity); }
    void noteOff (int note, int channel = 0) { midi ((uint8_t) (0x80 | channel), (uint8_t) note, 0); }

    NimboMonoSynth& voice() { return *kernel.synth->voices[0]; }

    // Renders `length` samples in calls of at most `block`; returns channel 0 and keeps every
    // channel of the last call in `buffers`.
    std::vector<float> render (std::size_t length, std::size_t block = 512)
    {
        std::vector<float> out;
        out.reserve (length);
        std::vector<float*> pointers;
        for (auto& b : buffers)
            pointers.push_back (b.data());
        kernel.outputChannels = pointers.data();

        for (std::size_t done = 0; done < length;)
        {
            const std::size_t n = std::min ({ block, length - done, kMaxBlockSize });
            kernel.process (n, 0, 0);
            out.insert (out.end(), buffers[0].begin(), buffers[0].begin() + (long) n);
            done += n;
        }
        kernel.outputChannels = nullptr;
        return out;
    }

    NimboDSPKernel kernel;
    std::vector<std::vector<float>> buffers;
};
