#include "engine/dsp/ADSR.h"

#include "ChunkedRender.h"
#include "SameBits.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <functional>
#include <limits>
#include <vector>

using VorkalDSP::ADSR;

namespace
{
// An envelope at 48 kHz with the level as output (unsquared) unless a test squares it.
struct EnvelopeFixture : ::testing::Test
{
    EnvelopeFixture()
    {
        envelope.prepare (1, 48000.0);
        envelope.squareOutput = false;
        setTimes (10.0f, 100.0f, 1.0f, 500.0f);
    }

    void setTimes (float attack, float decay, float sustain, float release)
    {
        parameters.attack.setConstant (attack);
        parameters.decay.setConstant (decay);
        parameters.sustain.setConstant (sustain);
        parameters.release.setConstant (release);
    }

    // Renders n samples with a constant gate and peak and an optional trigger on the first.
    std::vector<float> run (unsigned n, float gate, float peak = 1.0f, bool trigger = false)
    {
        std::vector<float> out (n), gates (n, gate), peaks (n, peak), triggers (n, 0.0f);
        triggers[0] = trigger ? 1.0f : 0.0f;
        for (unsigned offset = 0; offset < n; offset += 4096)
        {
            const unsigned m = std::min (4096u, n - offset);
            envelope.process (out.data() + offset, m, gates.data() + offset, peaks.data() + offset, triggers.data() + offset, parameters);
        }
        return out;
    }

    ADSR envelope;
    ADSRParameters parameters;
};
} // namespace

TEST_F (EnvelopeFixture, AttackRisesToThePeakInTheAttackTime)
{
    envelope.squareOutput = true;
    const auto out = run (600, 1.0f);
    EXPECT_EQ (out[0], 0.0f);
    EXPECT_NEAR (out[240], 0.25f, 1e-4f); // half way, squared
    EXPECT_LT (out[479], 1.0f);
    EXPECT_EQ (out[480], 1.0f);
}

TEST_F (EnvelopeFixture, ReleaseIsAStraightLineOverTheReleaseTime)
{
    setTimes (0.0f, 1.0f, 0.85f, 500.0f);
    run (4800, 1.0f);
    EXPECT_NEAR (envelope.level, 0.85f, 1e-5f);

    const auto out = run (30000, 0.0f);
    EXPECT_NEAR (out[0], 0.85f, 1e-5f);
    EXPECT_NEAR (out[12000], 0.425f, 1e-3f);
    EXPECT_NEAR (out[23990], 0.85f * 10.0f / 24000.0f, 1e-3f);
    for (unsigned i = 24010; i < out.size(); ++i)
        ASSERT_EQ (out[i], 0.0f) << i;
    EXPECT_EQ (envelope.state, ADSR::releaseState);
}

TEST_F (EnvelopeFixture, NewNoteRestartsFromTheCurrentLevelOrFadesFirst)
{
    envelope.level = 0.3f;
    auto out = run (10, 1.0f);
    EXPECT_FLOAT_EQ (out[0], 0.3f);
    EXPECT_FLOAT_EQ (out[1], 0.3f + 1.0f / 480.0f);

    // Without restartFromCurrentLevel the level first falls by 1/128 of the peak per sample.
    envelope.reset();
    envelope.restartFromCurrentLevel = false;
    envelope.level = 0.5f;
    out = run (70, 1.0f);
    EXPECT_FLOAT_EQ (out[1], 0.5f - 1.0f / 128.0f);
    EXPECT_EQ (out[64], 0.0f);
    EXPECT_GT (out[66], 0.0f);
    EXPECT_EQ (envelope.state, ADSR::attackState);
}

TEST_F (EnvelopeFixture, SettlesAtSustainTimesPeak)
{
    setTimes (1.0f, 10.0f, 0.85f, 500.0f);
    run (48000, 1.0f, 0.5f);
    EXPECT_NEAR (envelope.level, 0.425f, 1e-5f);
}

TEST_F (EnvelopeFixture, AttackTimeIsTakenWhileIdleUnlessItFollowsTheBuffer)
{
    run (100, 1.0f); // 100 samples into a 480-sample attack
    parameters.attack.setConstant (1000.0f);
    auto out = run (1, 1.0f);
    EXPECT_NEAR (out[0], 100.0f / 480.0f, 1e-5f);
    EXPECT_NEAR (envelope.level, 101.0f / 480.0f, 1e-5f);

    envelope.followAttackBuffer = true;
    const float attack = 1000.0f;
    parameters.attack.setBuffer (&attack);
    run (1, 1.0f);
    EXPECT_NEAR (envelope.level, 101.0f / 480.0f + 1.0f / 48000.0f, 1e-5f);
}

TEST_F (EnvelopeFixture, ForcedFadeReachesZeroIn128SamplesAndIgnoresNoteOff)
{
    run (4800, 1.0f);
    ASSERT_EQ (envelope.level, 1.0f);
    envelope.forceFade();

    std::vector<float> out (200), gate (200, 1.0f), peak (200, 1.0f), triggers (200, 0.0f);
    std::fill (gate.begin() + 10, gate.end(), 0.0f);
    envelope.process (out.data(), 200, gate.data(), peak.data(), triggers.data(), parameters);
    EXPECT_GT (out[127], 0.0f);
    EXPECT_EQ (out[128], 0.0f);
    EXPECT_EQ (envelope.state, ADSR::forcedFadeState);
    EXPECT_EQ (out.back(), 0.0f);
}

// A note struck again while the level is above its new peak - a softer retriggered note, or a
// softer note pressed during the release - has nothing to attack: it decays to its own sustain
// level instead of holding its level in the attack for as long as the key is down.
TEST_F (EnvelopeFixture, RetriggerAboveTheNewPeakDecaysToSustain)
{
    setTimes (1.0f, 10.0f, 0.5f, 500.0f);
    envelope.retriggerOnTrigger = true;

    run (4800, 1.0f, 1.0f);
    ASSERT_NEAR (envelope.level, 0.5f, 1e-4f);
    run (4800, 1.0f, 0.4f, true); // softer retrigger, gate held
    EXPECT_NE (envelope.state, ADSR::attackState);
    EXPECT_NEAR (envelope.level, 0.2f, 1e-4f);

    envelope.reset();
    run (4800, 1.0f, 1.0f);
    run (100, 0.0f); // into the release, level about 0.5
    ASSERT_GT (envelope.level, 0.45f);
    run (4800, 1.0f, 0.3f); // softer note pressed during the release
    EXPECT_EQ (envelope.state, ADSR::decayState);
    EXPECT_NEAR (envelope.level, 0.15f, 1e-4f);
}

TEST_F (EnvelopeFixture, ChunkedRenderingMatchesOneCall)
{
    constexpr unsigned total = 4096;
    std::vector<float> gate (total, 0.0f), peak (total), triggers (total, 0.0f), decay (total);
    for (unsigned i = 0; i < total; ++i)
    {
        gate[i] = (i % 1500) < 1000 ? 1.0f : 0.0f;
        peak[i] = i < 2000 ? 1.0f : 0.6f;
        decay[i] = 5.0f + i * 0.01f;
    }
    triggers[700] = triggers[2600] = 1.0f;
    gate[3100] = 0.0f;

    auto render = [&] (unsigned chunk) {
        ADSR e;
        e.prepare (1, 48000.0);
        e.retriggerOnTrigger = true;
        ADSRParameters p;
        p.attack.setConstant (3.0f);
        p.sustain.setConstant (0.7f);
        p.release.setConstant (8.0f);
        std::vector<float> out (total);
        renderInChunks (total, chunk, [&] (unsigned o, unsigned n) {
            p.decay.setBuffer (decay.data() + o);
            e.process (out.data() + o, n, gate.data() + o, peak.data() + o, triggers.data() + o, p);
        });
        return out;
    };

    const auto reference = render (total);
    for (unsigned chunk : chunkSizes)
        expectSameSignal (reference, render (chunk), 0.0f, chunk);
}

// A long call fills a settled sustain, and the rest after a release, instead of stepping them;
// calls of one sample never can. Both must give the same bits, also when the peak changes during
// the sustain, a trigger restarts the note and a new note follows the rest.
TEST (ADSR, SettledStretchesAreTheSampleBySampleOnes)
{
    constexpr unsigned total = 65536;
    std::vector<float> gate (total, 0.0f), peak (total, 0.9f), triggers (total, 0.0f);
    for (unsigned i = 0; i < total; ++i)
    {
        gate[i] = i < 40000 || i >= 60000 ? 1.0f : 0.0f;
        peak[i] = i < 30000 ? 0.9f : 0.7f;
    }
    triggers[0] = triggers[35000] = triggers[60000] = 1.0f;

    for (bool square : { false, true })
    {
        auto render = [&] (unsigned chunk) {
            ADSR e;
            e.prepare (1, 48000.0);
            e.squareOutput = square;
            e.retriggerOnTrigger = true;
            ADSRParameters p;
            p.attack.setConstant (2.0f);
            p.decay.setConstant (50.0f);
            p.sustain.setConstant (0.6f);
            p.release.setConstant (20.0f);
            std::vector<float> out (total);
            renderInChunks (total, chunk, [&] (unsigned o, unsigned n) {
                e.process (out.data() + o, n, gate.data() + o, peak.data() + o, triggers.data() + o, p);
            });
            return out;
        };

        const auto stepped = render (1);
        const auto filled = render (4096);
        EXPECT_NEAR (stepped[29000], square ? 0.54f * 0.54f : 0.54f, 1e-4f); // settled at sustain x peak
        for (unsigned i = 0; i < total; ++i)
            ASSERT_TRUE (sameBits (filled[i], stepped[i])) << "sample " << i;
    }
}

namespace
{
// The envelope's arithmetic one sample at a time, with no shortcut: the stretches between note
// events, the settled sustain and the rest must come out of process() in these very bits.
void stepEverySample (ADSR& e, float* out, unsigned count, const float* gate, const float* peak, const float* triggers, const ADSRParameters& p)
{
    if (e.state == ADSR::releaseState || e.state == ADSR::forcedFadeState)
        e.latchedAttackTime = p.attack.at (0);

    std::vector<float> attackRates (count), decayRates (count), releaseRates (count);
    const auto rates = [&e, count] (const ModulatableValue& time, std::vector<float>& r) {
        if (time.useBuffer)
            e.timeToRates (time.buffer, r.data(), count);
        else
            std::fill (r.begin(), r.end(), e.timeToRate (time.value));
    };
    if (e.followAttackBuffer && p.attack.useBuffer)
        e.timeToRates (p.attack.buffer, attackRates.data(), count);
    else
        std::fill (attackRates.begin(), attackRates.end(), e.timeToRate (e.latchedAttackTime));
    rates (p.decay, decayRates);
    rates (p.release, releaseRates);

    for (unsigned i = 0; i < count; ++i)
    {
        float step = 0.0f, upper = 1.0f, lower = 0.0f;
        const bool gateOn = gate[i] != 0.0f;
        const bool retriggered = e.retriggerOnTrigger && triggers != nullptr && triggers[i] != 0.0f;

        if (! gateOn && e.gateWasOn && e.state != ADSR::forcedFadeState)
        {
            e.releaseStartLevel = e.level;
            e.state = ADSR::releaseState;
        }
        else if ((gate[i] == 1.0f && ! e.gateWasOn) || retriggered)
        {
            e.state = e.restartFromCurrentLevel ? ADSR::attackState : ADSR::quickFadeState;
        }

        bool holdsOutput = false;
        if (e.state == ADSR::quickFadeState || e.state == ADSR::forcedFadeState)
        {
            step = -peak[i] * 0.0078125f;
            if (e.state == ADSR::quickFadeState && e.level == 0.0f)
                e.state = ADSR::attackState;
        }
        else if (e.state == ADSR::releaseState)
        {
            if (e.level == 0.0f)
            {
                out[i] = 0.0f;
                holdsOutput = true;
            }
            else
            {
                step = -e.releaseStartLevel * releaseRates[i];
            }
        }
        else
        {
            if (e.state == ADSR::attackState && e.level >= peak[i])
            {
                e.state = ADSR::decayState;
                e.attackEndLevel = e.level;
            }
            if (e.state == ADSR::attackState)
            {
                step = peak[i] * attackRates[i];
                upper = peak[i];
            }
            else
            {
                const float sustainLevel = p.sustain.at (i) * peak[i];
                if (e.level > sustainLevel)
                {
                    step = -(e.level - sustainLevel) * decayRates[i];
                    lower = sustainLevel;
                }
                else if (e.level < sustainLevel)
                {
                    step = (sustainLevel - e.level) * decayRates[i];
                    upper = sustainLevel;
                }
            }
        }

        if (! holdsOutput)
        {
            out[i] = e.level;
            e.level = std::max (std::min (e.level + step, upper), lower);
        }
        if (e.state == ADSR::attackState)
            e.attackEndLevel = e.level;
        e.lastPeak = peak[i];
        e.gateWasOn = gateOn;
    }

    if (e.squareOutput)
        for (unsigned i = 0; i < count; ++i)
            out[i] *= out[i];
}

// One passage for the envelope: its inputs sample by sample, its settings, and where (if
// anywhere) the voice forces a fade.
struct EnvelopePassage
{
    const char* name;
    std::function<void (unsigned i, float& gate, float& peak, float& trigger)> notes;
    std::function<void (unsigned i, float& attack, float& decay, float& sustain, float& release)> times;
    bool timesFollowBuffers = false, retrigger = false, restartFromLevel = true, square = false;
    unsigned forcedFadeAt = 0; // a call boundary, 0 for none
    float startLevel = 0.0f;
};

const auto constantTimes = [] (float a, float d, float s, float r) {
    return [=] (unsigned, float& attack, float& decay, float& sustain, float& release) {
        attack = a, decay = d, sustain = s, release = r;
    };
};

// A gate of `on` samples in every `period`, a note of `peak` struck at each start.
const auto gatePattern = [] (unsigned period, unsigned on, float peakValue) {
    return [=] (unsigned i, float& gate, float& peak, float& trigger) {
        gate = i % period < on ? 1.0f : 0.0f;
        peak = peakValue;
        trigger = i % period == 0 ? 1.0f : 0.0f;
    };
};
} // namespace

TEST (ADSR, StretchesBetweenNoteEventsAreSteppedInTheSameBits)
{
    const float nan = std::numeric_limits<float>::quiet_NaN();
    const EnvelopePassage passages[] = {
        // Fast notes: attacks reach the peak and releases 0 exactly, at every place in a call.
        { "fast notes", gatePattern (150, 90, 1.0f), constantTimes (1.0f, 3.0f, 0.6f, 1.0f) },
        { "fast notes squared", gatePattern (97, 40, 0.8f), constantTimes (0.5f, 2.0f, 0.3f, 0.7f), false, true, true, true },
        // Released from the middle of a slow attack, then struck again while still falling.
        { "release from mid-attack", gatePattern (700, 200, 0.9f), constantTimes (10.0f, 20.0f, 0.5f, 5.0f) },
        // Times, sustain and peak all moving within calls, the attack following its buffer.
        { "times move",
          [] (unsigned i, float& gate, float& peak, float& trigger) {
              gate = i % 500 < 350 ? 1.0f : 0.0f;
              peak = 0.5f + 0.5f * (float) ((i / 61) % 3) / 2.0f;
              trigger = 0.0f;
          },
          [] (unsigned i, float& attack, float& decay, float& sustain, float& release) {
              attack = 0.2f + (float) (i % 300) * 0.01f;
              decay = i % 200 < 100 ? 0.0f : 1.0f + (float) (i % 100) * 0.05f;
              sustain = (float) ((i / 40) % 5) / 4.0f; // 0 and 1 among them
              release = 0.5f + (float) (i % 170) * 0.02f;
          },
          true },
        // Retriggers under a held gate, softer and louder: above the new peak goes to the decay.
        { "retriggers",
          [] (unsigned i, float& gate, float& peak, float& trigger) {
              gate = i < 1500 ? 1.0f : 0.0f;
              peak = (float) (1 + (i / 113) % 4) / 4.0f;
              trigger = i % 113 == 0 || i == 1 ? 1.0f : 0.0f;
          },
          constantTimes (1.0f, 4.0f, 0.7f, 2.0f), false, true },
        // Without restarting from the level a new note first fades to 0.
        { "quick fade first", gatePattern (300, 250, 1.0f), constantTimes (1.0f, 5.0f, 0.8f, 20.0f), false, false, false },
        // A forced fade ignores the gate falling; a new note leaves it.
        { "forced fade", gatePattern (1000, 600, 1.0f), constantTimes (0.3f, 5.0f, 0.9f, 50.0f), false, false, true, false, 384 },
        // A settled sustain and a rest, long enough to be filled, between notes.
        { "settles", gatePattern (1600, 900, 0.7f), constantTimes (0.0f, 0.0f, 0.5f, 0.0f), false, true },
        // A level above 1 (a peak above 1 under a sustain above 1, and a decay time so long its
        // rate is all but 0) is clamped to 1 as the peak falls during the held note.
        { "above 1",
          [] (unsigned i, float& gate, float& peak, float& trigger) {
              gate = i % 600 < 300 ? 1.0f : 0.0f;
              peak = i >= 750 && i < 800 ? 0.25f : 1.5f;
              trigger = 0.0f;
          },
          constantTimes (0.0f, 3.0e38f, 1.2f, 3.0e38f) },
        // Gates that are on without striking a note, peaks above 1, times that round to rates
        // of 0 and 1, and a NaN gate sample.
        { "odd inputs",
          [nan] (unsigned i, float& gate, float& peak, float& trigger) {
              gate = i % 400 < 100 ? 1.0f : (i % 400 < 200 ? 0.5f : (i == 1234 ? nan : 0.0f));
              peak = i % 800 < 400 ? 1.5f : 0.25f;
              trigger = 0.0f;
          },
          [] (unsigned i, float& attack, float& decay, float& sustain, float& release) {
              attack = 0.0f, decay = i < 900 ? 3.0e38f : 1.0e-3f, sustain = 1.2f, release = i < 1800 ? 0.0f : 3.0e38f;
          },
          true, false, true, false, 0, 0.4f },
    };

    constexpr unsigned total = 2560;
    for (const auto& passage : passages)
    {
        SCOPED_TRACE (passage.name);
        std::vector<float> gate (total), peak (total), triggers (total), attack (total), decay (total), sustain (total), release (total);
        for (unsigned i = 0; i < total; ++i)
        {
            passage.notes (i, gate[i], peak[i], triggers[i]);
            passage.times (i, attack[i], decay[i], sustain[i], release[i]);
        }

        for (unsigned chunk : { 128u, 37u, 1024u })
        {
            ADSR fast, plain;
            for (ADSR* e : { &fast, &plain })
            {
                e->prepare (1, 48000.0);
                e->squareOutput = passage.square;
                e->retriggerOnTrigger = passage.retrigger;
                e->restartFromCurrentLevel = passage.restartFromLevel;
                e->followAttackBuffer = passage.timesFollowBuffers;
                e->level = passage.startLevel;
            }

            std::vector<float> fastOut (total, -1.0f), plainOut (total); // a sample left unwritten shows
            renderInChunks (total, chunk, [&] (unsigned o, unsigned n) {
                ADSRParameters p;
                if (passage.timesFollowBuffers)
                {
                    p.attack.setBuffer (attack.data() + o);
                    p.decay.setBuffer (decay.data() + o);
                    p.sustain.setBuffer (sustain.data() + o);
                    p.release.setBuffer (release.data() + o);
                }
                else
                {
                    p.attack.setConstant (attack[o]);
                    p.decay.setConstant (decay[o]);
                    p.sustain.setConstant (sustain[o]);
                    p.release.setConstant (release[o]);
                }
                if (passage.forcedFadeAt != 0 && o == passage.forcedFadeAt - passage.forcedFadeAt % chunk)
                {
                    fast.forceFade();
                    plain.forceFade();
                }
                fast.process (fastOut.data() + o, n, gate.data() + o, peak.data() + o, triggers.data() + o, p);
                stepEverySample (plain, plainOut.data() + o, n, gate.data() + o, peak.data() + o, triggers.data() + o, p);
                ASSERT_TRUE (ADSR::sameMemory (fast.memory(), plain.memory())) << "chunk " << chunk << ", call at " << o;
            });
            for (unsigned i = 0; i < total; ++i)
                ASSERT_TRUE (sameBits (fastOut[i], plainOut[i])) << "chunk " << chunk << ", sample " << i;
        }
    }
}
