#pragma once

// The base of every DSP block in the engine.
//
// Contract: a block allocates every buffer it needs (kMaxBlockSize floats each) when it is
// constructed, so prepare() and process() never allocate. One process() call covers at most
// kMaxBlockSize samples. prepare() runs while no audio is rendered; reset() returns the block
// to silence without touching its settings.

#include <cstddef>
#include <cstdint>
#include <memory>

constexpr std::size_t kMaxBlockSize = 4096;

// A heap array of kMaxBlockSize floats, zeroed at construction.
class SampleBuffer
{
public:
    SampleBuffer() : data (new float[kMaxBlockSize]()) {}

    float* get() noexcept { return data.get(); }
    const float* get() const noexcept { return data.get(); }
    operator float*() noexcept { return data.get(); }
    operator const float*() const noexcept { return data.get(); }
    static constexpr std::size_t capacity() noexcept { return kMaxBlockSize; }

private:
    std::unique_ptr<float[]> data;
};

// One input of a block for one call: a constant, or one value per sample when useBuffer is set.
struct ModulatableValue
{
    float value = 0.0f;
    const float* buffer = nullptr;
    bool useBuffer = false;

    float at (std::size_t i) const noexcept { return useBuffer ? buffer[i] : value; }

    void setConstant (float v) noexcept
    {
        value = v;
        buffer = nullptr;
        useBuffer = false;
    }

    void setBuffer (const float* b) noexcept
    {
        buffer = b;
        useBuffer = b != nullptr;
    }
};

struct ProcessBlockParameters
{
};

class ProcessBlock
{
public:
    virtual ~ProcessBlock() = default;

    virtual void prepare (int newNumChannels, double newSampleRate)
    {
        numChannels = newNumChannels;
        sampleRate = newSampleRate;
    }

    virtual void reset() {}

    double sampleRate = 44100.0;
    int32_t numChannels = 2;
    int32_t blockSize = 64; // segment length over which a filter holds one set of coefficients
};

template <typename Parameters>
class MonoProcessBlock : public ProcessBlock
{
public:
    virtual void process (float* buffer, unsigned numSamples, const Parameters& parameters) = 0;
};

template <typename Parameters>
class MultiChannelProcessBlock : public ProcessBlock
{
public:
    virtual void process (float* buffer, unsigned numSamples, unsigned channel, const Parameters& parameters) = 0;
};
