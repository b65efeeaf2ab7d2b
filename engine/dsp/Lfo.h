#pragma once

// The voice's low-frequency oscillator: six shapes (sine, triangle, rising and falling ramp,
// square, random) at a free rate in hertz, at a note length of the host tempo, or at a free
// rate restarted by every note. While the host plays, the tempo mode locks to the host's song
// position. The output is scaled by an amount and can be smoothed by a 100 Hz low-pass.
//
// Contract: render() writes `count` samples (at most kMaxBlockSize). The free rate is read every
// rateGrid samples (counted from the start) and holds between, so that where calls begin plays
// no part in the output. The random shape draws a new level every half period
// (in the locked mode twice per note length) from the process-wide RandomGenerator and changes
// on the sample it is drawn, so the output does not depend on how a passage is cut into calls.
// Host values go through setTempo / setTransport, which keep the last valid tempo (120 until
// one arrives) when the host reports 0, a negative or a non-finite tempo.

#include "engine/dsp/BiquadFilter.h"
#include "engine/dsp/HostLoop.h"
#include "engine/dsp/ProcessBlock.h"

#include <cstdint>
#include <memory>

struct LfoParameters
{
    const float* freeRate = nullptr;    // hertz per sample, needed unless locked to a playing host
    const float* syncOffset = nullptr;  // percent of a cycle, while locked to the host
    const float* phaseOffset = nullptr; // cycles; only its first sample is read
    const float* amount = nullptr;      // percent; none = 100 %
};

class Lfo : public ProcessBlock
{
public:
    enum Waveform : int32_t
    {
        sine = 0,
        triangle,
        rampUp,
        rampDown,
        square,
        random
    };

    enum SyncMode : int32_t
    {
        freeRunning = 0,
        tempoSync = 1,
        noteRestart = 2
    };

    Lfo();

    void prepare (int numChannels, double sampleRate) override;
    void reset() override;

    void render (float* out, unsigned count, unsigned channel, const LfoParameters& parameters, const float* triggers);

    // Quarter notes per minute; 0, negative and non-finite values are ignored.
    void setTempo (double quartersPerMinute) noexcept;
    float getTempo() const noexcept { return tempo; }

    // The host transport for a segment that starts startSample samples into the host block
    // reported at ppqPosition. A non-finite song position counts as a stopped host for that
    // segment. While the host loops, the locked shapes go back to the loop's start where the
    // host does, also inside a block that runs on through the jump.
    void setTransport (double quartersPerMinute, double timeSignatureNumerator, bool isPlaying, double ppqPosition, double startSample,
                       HostLoop hostLoop = {}) noexcept;

    int32_t waveform = sine;
    int32_t syncMode = freeRunning;
    bool smoothOutput = false;
    bool squareAmount = true;
    bool randomEnabled = true;
    float minimumRate = 0.01f; // hertz

    float rate = 1.0f;          // note length in bars (tempo mode)
    float quartersPerBar = 4.0f;
    int32_t timeSignatureNumerator = 4;
    bool playing = false;
    double songPosition = 0.0;  // quarter notes at the first sample of the next call
    double blockPosition = 0.0; // where the host reported the block that call belongs to
    HostLoop loop;

    static constexpr unsigned rateGrid = 32;
    static constexpr uint64_t longestRamp = uint64_t { 1 } << 20; // samples before a ramp starts afresh

    double randomPhase = 99999.0; // milliseconds since the last random draw
    float randomValue = 0.0f, nextRandomValue = 0.0f;
    bool syncRandomLatch = false;
    float heldRandom = 0.0f, otherHeldRandom = 0.0f;

private:
    void renderLocked (float* out, unsigned n, const LfoParameters& parameters);
    void renderFree (float* out, unsigned n, const LfoParameters& parameters, const float* triggers);
    void takeRate (float freeRate);
    void runRandomGenerator (float* shape, unsigned n, const LfoParameters& parameters, const float* triggers);
    void makeRamp (float* out, unsigned n, const float* triggers);
    float drawRandomLevel() const;

    float tempo = 120.0f;

    // The free-running cycle: its position is rampStart + rampLength x increment (cycles), with
    // the increment and period taken at the last line of the rate grid.
    double rampStart = 0.0;
    uint64_t rampLength = 0;
    double increment = 0.0;
    float periodMs = 1000.0f;
    float takenRate = 0.0f; // the free rate read at the last line
    uint64_t rendered = 0; // samples since reset
    bool rateTaken = false;

    SampleBuffer amountBuffer, shapeBuffer;
    std::unique_ptr<double[]> positions; // renderLocked's cycle positions of a stretch
    BiquadFilter smoothingFilter;
};
