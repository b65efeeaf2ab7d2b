#pragma once

// The engine in-process, driven as the plug-in processor drives it: transport and output
// pointers per block, the block's MIDI handed over first, then one process() call. Parameter
// changes arrive as the processor hands them on (plain values, with the default ramp).

#include "BenchPatches.h"

#include "engine/kernel/NimboDSPKernel.h"
#include "engine/parameters/LinearSmoother.h"

#include <algorithm>
#include <cstdint>
#include <vector>

class KernelDriver
{
public:
    explicit KernelDriver (double sampleRate = BenchPatches::sampleRate)
        : rate (sampleRate), left (kMaxBlockSize), right (kMaxBlockSize)
    {
        kernel.sampleRate = rate;
        kernel.nyquist = (float) (rate * 0.5);
        kernel.inverseNyquist = 1.0f / kernel.nyquist;
        kernel.numOutputChannels = 2;
        kernel.rampSamples = rampSamplesForSampleRate (rate);
        kernel.getParameterList().rampSamples = kernel.rampSamples;
        kernel.prepare();
        channels[0] = left.data();
        channels[1] = right.data();
        kernel.editorOpen = false; // as in the plug-in with no editor open
        kernel.transport.tempo = BenchPatches::tempo;
        kernel.transport.isPlaying = true;
    }

    void set (int32_t index, float plain) { kernel.setParameter (index, plain, kernel.rampSamples); }

    void setNormalised (int32_t index, float normalised)
    {
        set (index, kernel.getParameterList().getParameter (index)->toPlainValue (normalised));
    }

    // A message of the next block, at its sample in it.
    void midi (uint8_t status, uint8_t data1, uint8_t data2, int64_t samplePosition = 0)
    {
        const uint8_t bytes[] = { status, data1, data2 };
        kernel.handleMidiEvent (bytes, (status & 0xF0) == 0xD0 ? 2 : 3, 0, samplePosition);
    }

    // The patch's settings at once, its first MIDI queued for the next block.
    void load (const BenchPatch& p)
    {
        patch = p;
        for (const auto& [index, value] : patch.settings)
            kernel.setParameter (index, value, 0);
        for (const auto& m : patch.start)
            midi (m.status, m.data1, m.data2);
    }

    // One host block of the loaded patch: its automation, then the render.
    void playBlock (std::size_t n)
    {
        if (BenchAutomation a; patch.automation (blocks, n, rate, a))
            setNormalised (a.index, a.normalised);
        render (n);
        ++blocks;
    }

    // A block the benchmark measures. Out of line so that callgrind can count measured blocks
    // alone: valgrind --tool=callgrind --toggle-collect='*measuredBlock*' build/bench/brimtal-bench
    [[gnu::noinline]] void measuredBlock (std::size_t n) { playBlock (n); }

    // The same with the block's MIDI, handed over at its samples first, as the processor does.
    struct TimedMidi
    {
        BenchMidi message;
        int64_t samplePosition;
    };
    [[gnu::noinline]] void measuredBlock (std::size_t n, const TimedMidi* events, std::size_t count)
    {
        for (std::size_t i = 0; i < count; ++i)
            midi (events[i].message.status, events[i].message.data1, events[i].message.data2, events[i].samplePosition);
        playBlock (n);
    }

    void render (std::size_t n)
    {
        kernel.transport.ppqPosition = position;
        kernel.transport.timeInSamples = (double) samples;
        kernel.outputChannels = channels;
        kernel.process (n, 0, 0);
        samples += n;
        if (kernel.transport.isPlaying)
            position += (double) n * kernel.transport.tempo / (60.0 * rate);
    }

    void playSeconds (double seconds, std::size_t block)
    {
        for (auto remaining = (std::size_t) (seconds * rate); remaining > 0;)
        {
            const std::size_t n = std::min (block, remaining);
            playBlock (n);
            remaining -= n;
        }
    }

    const double rate;
    NimboDSPKernel kernel;
    BenchPatch patch;
    std::vector<float> left, right;
    float* channels[2] {};
    double position = 0.0;
    uint64_t samples = 0;
    uint64_t blocks = 0;
};
