#pragma once

// The note envelope: a straight attack to the note's peak, an exponential approach to the
// sustain level, and a straight release to 0 over the release time from wherever it began.
// It follows a per-sample gate, peak (velocity-scaled height) and trigger; the output is the
// square of the level unless squareOutput is cleared.
//
// Contract: process() renders `count` samples (at most kMaxBlockSize). A gate rising to exactly
// 1 starts a note; a non-zero trigger restarts it when retriggerOnTrigger is set. A note
// restarts from the current level (or first fades to 0 when restartFromCurrentLevel is
// cleared); a note whose level is already above its peak goes straight to the decay. The
// attack time is taken while the envelope is idle and held for the whole attack unless
// followAttackBuffer is set. The forced fade (forceFade) falls to 0 in 128 samples at full
// peak and ignores note-offs; only a new note or trigger leaves it.

#include "engine/dsp/ProcessBlock.h"

struct ADSRParameters
{
    ModulatableValue attack;  // milliseconds
    ModulatableValue decay;   // milliseconds
    ModulatableValue sustain; // fraction 0..1 of the peak
    ModulatableValue release; // milliseconds
};

namespace VorkalDSP
{
class ADSR : public ProcessBlock
{
public:
    enum State : int32_t
    {
        attackState = 0,
        decayState = 1, // decay and sustain
        releaseState = 2, // idle once the level is 0
        quickFadeState = 3,
        forcedFadeState = 4
    };

    void prepare (int numChannels, double sampleRate) override;
    void reset() override;

    void process (float* out, unsigned count, const float* gate, const float* peak, const float* triggers, const ADSRParameters& parameters);

    // Milliseconds to the fraction of the way covered per sample.
    void timeToRates (const float* times, float* rates, unsigned count) const;
    float timeToRate (float time) const;

    void forceFade() noexcept { state = forcedFadeState; }

    // What decides the next call's output besides its inputs: two envelopes with the same
    // settings and the same memory give the same samples for the same inputs.
    struct Memory
    {
        int32_t state;
        float latchedAttackTime, level;
        bool gateWasOn;
        float releaseStartLevel, attackEndLevel, lastPeak;
    };

    Memory memory() const noexcept;
    void restore (const Memory& m) noexcept;
    bool sameSettingsAs (const ADSR& other) const noexcept;
    static bool sameMemory (const Memory& a, const Memory& b) noexcept;

    bool squareOutput = true;
    bool restartFromCurrentLevel = true;
    bool retriggerOnTrigger = false;
    bool followAttackBuffer = false;

    int32_t state = releaseState;
    float latchedAttackTime = 0.0f;
    float level = 0.0f;
    bool gateWasOn = false;
    float releaseStartLevel = 1.0f;
    float attackEndLevel = 0.0f;
    float lastPeak = 0.0f;

private:
    bool holdsStill (float* out, unsigned count, const float* gate, const float* peak, const float* triggers, const ADSRParameters& parameters);
    bool inputsHold (unsigned from, unsigned count, const float* gate, const float* peak, const float* triggers, const ADSRParameters& parameters) const;
    void fillRates (const ModulatableValue& time, float* rates, unsigned count) const;
    unsigned quietUntil (unsigned from, unsigned count, const float* gate, const float* triggers) const;
    unsigned stepQuietly (float* out, unsigned from, unsigned end, const float* peak, const ADSRParameters& parameters, bool stopWhereSettled);

    SampleBuffer attackRates, decayRates, releaseRates;
};
} // namespace VorkalDSP
