#include "engine/dsp/ADSR.h"

#include "engine/dsp/VectorFunctions.h"
#include "engine/dsp/VectorPrimitives.h"

#include <algorithm>
#include <cstring>

namespace
{
// An empty statement the compiler may neither drop nor move: a rarely taken branch that holds
// one stays a branch instead of becoming a min or max instruction.
inline void keepAsBranch() noexcept
{
#if defined(__GNUC__)
    asm volatile ("");
#endif
}

// std::max (std::min (x, upper), lower), by the same comparisons. The level is seldom clamped,
// and a predicted branch keeps the clamps out of the chain of operations from one sample's
// level to the next, which is what the envelope's time goes to.
inline float clampRarely (float x, float lower, float upper) noexcept
{
    if (upper < x)
    {
        x = upper;
        keepAsBranch();
    }
    if (x < lower)
    {
        x = lower;
        keepAsBranch();
    }
    return x;
}
} // namespace

namespace VorkalDSP
{
void ADSR::prepare (int newNumChannels, double newSampleRate)
{
    ProcessBlock::prepare (newNumChannels, newSampleRate);
    level = 0.0f;
}

void ADSR::reset()
{
    level = 0.0f;
    state = releaseState;
    gateWasOn = false;
}

ADSR::Memory ADSR::memory() const noexcept
{
    return { state, latchedAttackTime, level, gateWasOn, releaseStartLevel, attackEndLevel, lastPeak };
}

void ADSR::restore (const Memory& m) noexcept
{
    state = m.state;
    latchedAttackTime = m.latchedAttackTime;
    level = m.level;
    gateWasOn = m.gateWasOn;
    releaseStartLevel = m.releaseStartLevel;
    attackEndLevel = m.attackEndLevel;
    lastPeak = m.lastPeak;
}

bool ADSR::sameSettingsAs (const ADSR& other) const noexcept
{
    return squareOutput == other.squareOutput && restartFromCurrentLevel == other.restartFromCurrentLevel
           && retriggerOnTrigger == other.retriggerOnTrigger && followAttackBuffer == other.followAttackBuffer
           && sampleRate == other.sampleRate;
}

bool ADSR::sameMemory (const Memory& a, const Memory& b) noexcept
{
    // Bit for bit: a -0 level is not the same memory as +0.
    const auto same = [] (float x, float y) { return std::memcmp (&x, &y, sizeof x) == 0; };
    return a.state == b.state && a.gateWasOn == b.gateWasOn && same (a.latchedAttackTime, b.latchedAttackTime)
           && same (a.level, b.level) && same (a.releaseStartLevel, b.releaseStartLevel)
           && same (a.attackEndLevel, b.attackEndLevel) && same (a.lastPeak, b.lastPeak);
}

float ADSR::timeToRate (float time) const
{
    if (time == 0.0f)
        return 1.0f;
    return (float) (1000.0 / ((double) std::max (time, 0.01f) * sampleRate));
}

void ADSR::timeToRates (const float* times, float* rates, unsigned count) const
{
    // A time that holds still for the call gets its rate once, by the same steps.
    const unsigned steps = count > 0 && isConstant (times, count) ? 1 : count;

    vec::clamp (times, 0.01f, 3.4028235e38f, rates, steps);
    vec::multiplyConstant (rates, (float) sampleRate, rates, steps);
    for (unsigned i = 0; i < steps; ++i)
        rates[i] = 1000.0f / rates[i];

    if (steps < count)
        vec::set (rates[0], rates + 1, count - 1);
}

void ADSR::fillRates (const ModulatableValue& time, float* rates, unsigned count) const
{
    if (time.useBuffer)
        timeToRates (time.buffer, rates, count);
    else
        vec::set (timeToRate (time.value), rates, count);
}

bool ADSR::inputsHold (unsigned from, unsigned count, const float* gate, const float* peak, const float* triggers, const ADSRParameters& p) const
{
    // Every input the sustain or idle branch reads keeps its value at `from` to the end of the call.
    const unsigned rest = count - from;
    if (retriggerOnTrigger && triggers != nullptr && ! isConstantAt (triggers + from, rest, 0.0f))
        return false;
    if (! isConstant (gate + from, rest) || ! isConstant (peak + from, rest))
        return false;
    if (p.sustain.useBuffer && ! isConstant (p.sustain.buffer + from, rest))
        return false;
    return isConstant (decayRates + from, rest);
}

bool ADSR::holdsStill (float* out, unsigned count, const float* gate, const float* peak, const float* triggers, const ADSRParameters& p)
{
    // The usual call of a held note or of an envelope at rest: settled when the call begins, with
    // no note event and every input it reads holding still. The per-sample pass would give the
    // same sample throughout (see the check for rest in process()); it is written at once.
    const bool retriggers = retriggerOnTrigger && triggers != nullptr;
    const bool sustaining = state == decayState && gateWasOn && gate[0] != 0.0f;
    const bool resting = state == releaseState && level == 0.0f && gate[0] == 0.0f;
    if (! (sustaining || resting) || ! isConstant (gate, count) || (retriggers && ! isConstantAt (triggers, count, 0.0f)))
        return false;

    if (resting)
    {
        if (gateWasOn)
            releaseStartLevel = level;
        gateWasOn = false;
        lastPeak = peak[count - 1];
        vec::zero (out, count);
        return true;
    }

    if (! isConstant (peak, count) || (p.sustain.useBuffer && ! isConstant (p.sustain.buffer, count))
        || (p.decay.useBuffer && ! isConstant (p.decay.buffer, count)))
        return false;

    // One step of the decay and sustain branch, as process() takes it.
    float decayRate;
    fillRates (p.decay, &decayRate, 1);
    const float sustainLevel = p.sustain.at (0) * peak[0];
    float step = 0.0f, upper = 1.0f, lower = 0.0f;
    if (level > sustainLevel)
    {
        step = -(level - sustainLevel) * decayRate;
        lower = sustainLevel;
    }
    else if (level < sustainLevel)
    {
        step = (sustainLevel - level) * decayRate;
        upper = sustainLevel;
    }
    const float next = std::max (std::min (level + step, upper), lower);
    if (std::memcmp (&next, &level, sizeof (float)) != 0)
        return false;

    lastPeak = peak[count - 1];
    vec::set (squareOutput ? level * level : level, out, count);
    return true;
}

unsigned ADSR::quietUntil (unsigned from, unsigned count, const float* gate, const float* triggers) const
{
    // The first sample from `from` on whose gate differs from the last one or that retriggers.
    // Mostly there is none: a gate and triggers that hold still to the end are seen at once.
    const unsigned rest = count - from;
    if (rest > 0 && (gate[from] != 0.0f) == gateWasOn && isConstant (gate + from, rest)
        && (triggers == nullptr || isConstantAt (triggers + from, rest, 0.0f)))
        return count;

    unsigned end = from;
    if (gateWasOn)
        while (end < count && gate[end] != 0.0f)
            ++end;
    else
        while (end < count && gate[end] == 0.0f)
            ++end;

    if (triggers != nullptr)
        for (unsigned i = from; i < end; ++i)
            if (triggers[i] != 0.0f)
                return i;
    return end;
}

unsigned ADSR::stepQuietly (float* out, unsigned from, unsigned end, const float* peak, const ADSRParameters& p, bool stopWhereSettled)
{
    // Between note events the state changes only where the level reaches a mark: the attack its
    // peak, the quick fade 0. Each loop takes the full step's arithmetic and clamps for its state
    // and returns at the sample where that state would change, or where the check for rest is
    // due, leaving that sample to the full step. The level stays in a register.
    float x = level;
    unsigned k = from;

    switch (state)
    {
        case attackState:
        {
            const float* rates = attackRates;
            for (; k < end && ! (x >= peak[k]); ++k)
            {
                out[k] = x;
                x = clampRarely (x + peak[k] * rates[k], 0.0f, peak[k]);
            }
            attackEndLevel = k > from ? x : attackEndLevel;
            break;
        }

        case decayState:
        {
            // Above the sustain level -(level - sustain) * rate and (sustain - level) * rate are the
            // same number, so both sides share one form and differ only in their clamps.
            const float* rates = decayRates;
            const float* sustainBuffer = p.sustain.useBuffer ? p.sustain.buffer : nullptr;
            const float sustainValue = p.sustain.value;
            const bool settleStops = stopWhereSettled && gateWasOn;
            for (; k < end; ++k)
            {
                const float sustainLevel = (sustainBuffer != nullptr ? sustainBuffer[k] : sustainValue) * peak[k];
                float next;
                if (x > sustainLevel)
                    next = clampRarely (x + (sustainLevel - x) * rates[k], sustainLevel, 1.0f);
                else if (x < sustainLevel)
                    next = clampRarely (x + (sustainLevel - x) * rates[k], 0.0f, sustainLevel);
                else
                    next = clampRarely (x + 0.0f, 0.0f, 1.0f);

                // Where a held note settles, the full step looks (once a call) whether the rest
                // of the call can be filled.
                if (settleStops && ! (next != x))
                    break;
                out[k] = x;
                x = next;
            }
            break;
        }

        case releaseState:
        {
            const float* rates = releaseRates;
            const float fall = -releaseStartLevel;
            for (; k < end; ++k)
            {
                if (x == 0.0f)
                {
                    // At rest the level holds and the output is 0 to the next note event.
                    if (stopWhereSettled && ! gateWasOn)
                        break;
                    vec::zero (out + k, end - k);
                    k = end;
                    break;
                }
                out[k] = x;
                x = clampRarely (x + fall * rates[k], 0.0f, 1.0f);
            }
            break;
        }

        case quickFadeState:
        case forcedFadeState:
        {
            // The quick fade turns to the attack at 0; the forced fade stays.
            const bool endsAtZero = state == quickFadeState;
            for (; k < end && ! (endsAtZero && x == 0.0f); ++k)
            {
                out[k] = x;
                x = clampRarely (x + -peak[k] * 0.0078125f, 0.0f, 1.0f);
            }
            break;
        }

        default:
            break;
    }

    if (k > from)
    {
        level = x;
        lastPeak = peak[k - 1];
    }
    return k;
}

void ADSR::process (float* out, unsigned count, const float* gate, const float* peak, const float* triggers, const ADSRParameters& p)
{
    if (count == 0)
        return;

    if (state == releaseState || state == forcedFadeState)
        latchedAttackTime = p.attack.at (0);

    if (holdsStill (out, count, gate, peak, triggers, p))
        return;

    if (followAttackBuffer && p.attack.useBuffer)
        timeToRates (p.attack.buffer, attackRates, count);
    else
        vec::set (timeToRate (latchedAttackTime), attackRates, count);
    fillRates (p.decay, decayRates, count);
    fillRates (p.release, releaseRates, count);

    // A held note settles where a further step no longer moves the level, and an envelope at
    // rest stays at 0: from such a sample on, inputs that hold still give the same sample again
    // and again, so the rest of the call is filled instead of stepped. The check runs once per
    // call, at the first sample that settles.
    bool checkedForRest = false;
    const bool retriggers = retriggerOnTrigger && triggers != nullptr;

    // Note events and the state's own transitions take the full step below; the samples between
    // them go through the state's plain loop (stepQuietly).
    for (unsigned i = 0; i < count;)
    {
        const float levelBefore = level;
        float step = 0.0f, upper = 1.0f, lower = 0.0f;
        const bool gateOn = gate[i] != 0.0f;
        const bool retriggered = retriggers && triggers[i] != 0.0f;

        if (! gateOn && gateWasOn && state != forcedFadeState)
        {
            releaseStartLevel = level;
            state = releaseState;
        }
        else if ((gate[i] == 1.0f && ! gateWasOn) || retriggered)
        {
            state = restartFromCurrentLevel ? attackState : quickFadeState;
        }

        bool holdsOutput = false;

        if (state == quickFadeState || state == forcedFadeState)
        {
            step = -peak[i] * 0.0078125f; // 1/128 of the peak per sample
            if (state == quickFadeState && level == 0.0f)
                state = attackState;
        }
        else if (state == releaseState)
        {
            if (level == 0.0f)
            {
                out[i] = 0.0f;
                holdsOutput = true;
            }
            else
            {
                step = -releaseStartLevel * releaseRates[i];
            }
        }
        else
        {
            // A note struck again while the level is above its new peak (a softer note, or a
            // re-press during release) has nothing to attack: it decays to its sustain instead
            // of holding in the attack for as long as the key is down.
            if (state == attackState && level >= peak[i])
            {
                state = decayState;
                attackEndLevel = level;
            }

            if (state == attackState)
            {
                step = peak[i] * attackRates[i];
                upper = peak[i];
            }
            else
            {
                const float sustainLevel = p.sustain.at (i) * peak[i];
                if (level > sustainLevel)
                {
                    step = -(level - sustainLevel) * decayRates[i];
                    lower = sustainLevel;
                }
                else if (level < sustainLevel)
                {
                    step = (sustainLevel - level) * decayRates[i];
                    upper = sustainLevel;
                }
            }
        }

        if (! holdsOutput)
        {
            out[i] = level;
            level = std::max (std::min (level + step, upper), lower);
        }

        if (state == attackState)
            attackEndLevel = level;
        lastPeak = peak[i];
        gateWasOn = gateOn;

        if (! checkedForRest && i + 1 < count)
        {
            const bool sustaining = state == decayState && gateOn && ! retriggered && std::memcmp (&level, &levelBefore, sizeof (float)) == 0;
            const bool resting = state == releaseState && holdsOutput && ! gateOn && ! retriggered;
            if (sustaining || resting)
            {
                checkedForRest = true;
                if (inputsHold (i, count, gate, peak, triggers, p))
                {
                    vec::set (out[i], out + i + 1, count - i - 1);
                    lastPeak = peak[count - 1];
                    break;
                }
            }
        }

        ++i;
        i = stepQuietly (out, i, quietUntil (i, count, gate, retriggers ? triggers : nullptr), peak, p, ! checkedForRest);
    }

    if (squareOutput)
        vec::square (out, out, count);
}
} // namespace VorkalDSP
