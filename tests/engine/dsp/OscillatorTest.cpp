#include "engine/dsp/MultitimbralOscillator.h"
#include "engine/dsp/Oscillator.h"
#include "engine/dsp/OscillatorBank.h"
#include "engine/dsp/Gain.h"
#include "engine/dsp/PhaseCurver.h"
#include "engine/dsp/Phasor.h"

#include "ChunkedRender.h"
#include "SameBits.h"

#include <gtest/gtest.h>

#include <cmath>
#include <optional>
#include <vector>

using namespace VorkalDSP;

namespace
{
constexpr double rate = 48000.0;

std::vector<float> render (Oscillator& oscillator, float frequency, unsigned n)
{
    std::vector<float> out (n);
    std::vector<float> f (n, frequency);
    OscillatorParameters p;
    p.frequency.setBuffer (f.data());
    p.shape.setConstant (0.5f);
    oscillator.process (out.data(), n, 0, p);
    return out;
}

// Amplitude of bin k of an M-sample DFT.
double binAmplitude (const float* x, int m, int k)
{
    double re = 0.0, im = 0.0;
    for (int i = 0; i < m; ++i)
    {
        const double a = 6.283185307179586 * k * i / m;
        re += x[i] * std::cos (a);
        im -= x[i] * std::sin (a);
    }
    return 2.0 * std::sqrt (re * re + im * im) / m;
}
} // namespace

// At 440 Hz and 48 kHz the waveform repeats every 1200 samples (11 cycles), so a 1200-point DFT
// puts partial h in bin 11 h and any error - aliasing, interpolation images - in the bins
// between. Row 50 is read: 50 harmonics, up to 22 kHz.
TEST (BandLimitedOscillator, HasItsPartialsUpToTheBandLimitAndNothingElse)
{
    const struct
    {
        int kind, shaper;
        double (*partial) (int h); // amplitude relative to the fundamental
    } waves[] = {
        { Oscillator::saw, Oscillator::noShaper, [] (int h) { return 1.0 / h; } },
        { Oscillator::square, Oscillator::phaseCurver, [] (int h) { return h % 2 == 1 ? 1.0 / h : 0.0; } },
        { Oscillator::triangle, Oscillator::noShaper, [] (int h) { return h % 2 == 1 ? 1.0 / (h * h) : 0.0; } },
    };

    for (const auto& wave : waves)
    {
        SCOPED_TRACE (wave.kind);
        Oscillator oscillator (wave.kind, wave.shaper, true);
        oscillator.prepare (1, rate);
        const auto out = render (oscillator, 440.0f, 2400);
        const float* period = out.data() + 1200;

        const double fundamental = binAmplitude (period, 1200, 11);
        double worstOther = 0.0;
        for (int k = 1; k < 600; ++k)
        {
            const double level = binAmplitude (period, 1200, k) / fundamental;
            const int h = k / 11;
            if (k % 11 == 0 && h <= 50 && wave.partial (h) > 0.0)
                EXPECT_NEAR (20.0 * std::log10 (level / wave.partial (h)), 0.0, 0.2) << "partial " << h;
            else
                worstOther = std::max (worstOther, level);
        }
        EXPECT_LT (20.0 * std::log10 (worstOther), -80.0);
    }
}

TEST (BandLimitedOscillator, IsSilentAboveTheBandLimit)
{
    for (int kind : { Oscillator::triangle, Oscillator::saw, Oscillator::square })
    {
        Oscillator oscillator (kind, Oscillator::noShaper, true);
        oscillator.prepare (1, rate);
        for (float v : render (oscillator, 25000.0f, 256))
            ASSERT_EQ (v, 0.0f) << "kind " << kind;
    }
}

TEST (Oscillator, WaveformsAtKnownPhases)
{
    const struct
    {
        int kind;
        bool bandLimited;
        float phase, expected, tolerance;
    } cases[] = {
        { Oscillator::cosine, false, 0.0f, 1.0f, 1e-6f },
        { Oscillator::cosine, false, 0.5f, -1.0f, 1e-6f },
        { Oscillator::sine, false, 0.25f, 1.0f, 1e-6f },
        { Oscillator::triangle, false, 0.0f, 1.0f, 0.0f },
        { Oscillator::triangle, false, 0.25f, 0.0f, 0.0f },
        { Oscillator::triangle, false, 0.5f, -1.0f, 0.0f },
        { Oscillator::saw, false, 0.0f, -1.0f, 0.0f },
        { Oscillator::saw, false, 0.75f, 0.5f, 0.0f },
        // The square is read a quarter cycle late: low, high, and the phase itself on the edge.
        { Oscillator::square, false, 0.0f, -1.0f, 0.0f },
        { Oscillator::square, false, 0.3f, 1.0f, 0.0f },
        { Oscillator::square, false, 0.25f, 0.5f, 0.0f },
        { Oscillator::square, false, 0.8f, -1.0f, 0.0f },
        { Oscillator::fallingSaw, false, 0.25f, 0.5f, 0.0f },
        // Band-limited forms: the triangle starts at 0 and peaks at a quarter cycle, the saw
        // crosses 0 at half a cycle, the square is low then high.
        { Oscillator::triangle, true, 0.0f, 0.0f, 0.01f },
        { Oscillator::triangle, true, 0.25f, 1.0f, 0.01f },
        { Oscillator::saw, true, 0.5f, 0.0f, 0.01f },
        { Oscillator::square, true, 0.0f, -0.9f, 0.1f },
        { Oscillator::square, true, 0.5f, 0.9f, 0.1f },
    };

    for (const auto& c : cases)
    {
        Oscillator oscillator (c.kind, Oscillator::noShaper, c.bandLimited);
        oscillator.prepare (1, rate);
        float value = c.phase;
        const float frequency = 440.0f;
        OscillatorParameters p;
        p.frequency.setBuffer (&frequency);
        p.phaseSupplied = true;
        oscillator.process (&value, 1, 0, p);
        EXPECT_NEAR (value, c.expected, c.tolerance) << "kind " << c.kind << (c.bandLimited ? " band-limited" : "") << " at " << c.phase;
    }
}

// The phase curver sets the square's pulse width: pivot 0.5 gives half a cycle low, pivot 0.25
// a sixth (0.5 q / (1 - q)).
TEST (Oscillator, PhaseCurverSetsThePulseWidth)
{
    for (const auto& [pivot, lowFraction] : { std::pair { 0.5f, 0.5 }, std::pair { 0.25f, 1.0 / 6.0 } })
    {
        Oscillator square (Oscillator::square, Oscillator::phaseCurver, false);
        square.prepare (1, rate);
        std::vector<float> out (1200);
        OscillatorParameters p;
        p.frequency.setConstant (40.0f); // one cycle in 1200 samples
        p.shape.setConstant (pivot);
        square.process (out.data(), 1200, 0, p);

        const auto low = std::count (out.begin(), out.end(), -1.0f);
        EXPECT_NEAR (low / 1200.0, lowFraction, 1.0 / 1200.0) << "pivot " << pivot;
    }
}

TEST (Oscillator, NoiseStartsAtItsSeedAndFollowsTheGenerator)
{
    Oscillator noise (Oscillator::noise, Oscillator::noShaper, false);
    noise.prepare (1, rate);
    const auto out = render (noise, 440.0f, 3000);

    EXPECT_FLOAT_EQ (out[0], (404933.0f - 1073741824.0f) / 1073741824.0f);
    EXPECT_NEAR (out[0], -0.99962f, 1e-5f);

    // The same sequence in 64-bit arithmetic, reduced modulo 2^32.
    uint64_t state = 404933u;
    for (float v : out)
    {
        ASSERT_EQ (v, (float) ((int64_t) (state & 0x7fffffffu) - (1 << 30)) / 1073741824.0f);
        ASSERT_GE (v, -1.0f);
        ASSERT_LT (v, 1.0f);
        state = (state * 435898247u + 382842987u) & 0xffffffffu;
    }
}

TEST (Phasor, ConstantFrequencyRampIsExactlyLinear)
{
    Phasor phasor;
    phasor.prepare (1, rate);
    std::vector<float> f (4096, 1234.5f), out (4096);
    PhasorParameters p;
    p.frequency.setBuffer (f.data());
    phasor.process (out.data(), 4096, 0, p);

    for (unsigned i = 0; i < 4096; ++i)
    {
        const double expected = i * (1234.5 / rate);
        ASSERT_EQ (out[i], (float) (expected - std::floor (expected))) << i;
    }
}

TEST (Phasor, ModulationBelowZeroKeepsTheSign)
{
    Phasor phasor;
    phasor.prepare (1, rate);
    std::vector<float> modulation (4, -0.25f), out (4);
    const float* perChannel[] = { modulation.data() };
    PhasorParameters p;
    p.frequency.setConstant (0.0f);
    p.phaseModulation = perChannel;
    phasor.process (out.data(), 4, 0, p);
    EXPECT_FLOAT_EQ (out[0], -0.25f);
}

// Phases made ahead for several channels are those each channel's own call would have made, in
// every block after; a call that does not bring the frequency they were made for works as ever.
TEST (Phasor, PhasesMadeAheadMatchEachChannelsOwn)
{
    constexpr unsigned n = 67, channels = 4;
    std::vector<std::vector<float>> f (channels, std::vector<float> (n, 523.25f));
    for (unsigned i = 0; i < n; ++i)
    {
        f[0][i] = 300.0f + 5.0f * (float) i;
        f[1][i] = 7000.0f - 31.0f * (float) i;
        f[3][i] = 90.0f + (float) (i % 5);
    }
    std::vector<float> other (n, 1000.0f), modulation (n, 0.125f);
    const float* modulations[] = { nullptr, modulation.data(), nullptr, nullptr };

    Phasor ahead, own;
    ahead.prepare ((int) channels, rate);
    own.prepare ((int) channels, rate);
    std::vector<std::vector<float>> made (channels, std::vector<float> (n));
    for (int block = 0; block < 3; ++block)
    {
        Phasor::ChannelAhead list[channels];
        for (unsigned c = 0; c < channels; ++c)
            list[c] = { &ahead, c, f[c].data(), block == 1 ? nullptr : made[c].data() };
        Phasor::runAhead (list, channels, n, nullptr);

        for (unsigned c = 0; c < channels; ++c)
        {
            PhasorParameters p;
            p.frequency.setBuffer (c == 3 && block == 2 ? other.data() : f[c].data());
            p.phaseModulation = modulations;
            std::vector<float> a (n), b (n);
            if (block == 1)
            {
                ahead.advance (n, c, p);
                own.advance (n, c, p);
                continue;
            }
            ahead.process (a.data(), n, c, p);
            own.process (b.data(), n, c, p);
            for (unsigned i = 0; i < n; ++i)
                ASSERT_TRUE (sameBits (a[i], b[i])) << "block " << block << ", channel " << c << ", sample " << i;
        }
    }
}

// Channels of several phasors made ahead side by side (a voice's oscillators) get what their own
// calls make: some wanting phases and some only moving on, one phasor synced and one at another
// rate (both left to their own calls), over blocks in a row.
TEST (Phasor, PhasesMadeAheadAcrossPhasorsMatchEachChannelsOwn)
{
    constexpr unsigned n = 45, count = 5;
    std::vector<std::vector<float>> f (count, std::vector<float> (n));
    for (unsigned c = 0; c < count; ++c)
        for (unsigned i = 0; i < n; ++i)
            f[c][i] = 110.0f * (float) (c + 1) + 3.0f * (float) ((i * (c + 2)) % 7);

    Phasor ahead[count], own[count];
    for (unsigned c = 0; c < count; ++c)
        for (Phasor* p : { &ahead[c], &own[c] })
        {
            p->prepare (2, c == 4 ? 2.0 * rate : rate);
            p->enableSync (c == 3);
        }

    std::vector<std::vector<float>> made (count, std::vector<float> (n));
    std::vector<float> scratch (n);
    for (int block = 0; block < 3; ++block)
    {
        Phasor::ChannelAhead list[count];
        for (unsigned c = 0; c < count; ++c)
            list[c] = { &ahead[c], c % 2, f[c].data(), (c + (unsigned) block) % 2 == 0 ? made[c].data() : nullptr };
        Phasor::runAhead (list, count, n, scratch.data());

        for (unsigned c = 0; c < count; ++c)
        {
            PhasorParameters p;
            p.frequency.setBuffer (f[c].data());
            std::vector<float> a (n), b (n);
            if (list[c].phases == nullptr)
            {
                ahead[c].advance (n, c % 2, p);
                own[c].advance (n, c % 2, p);
                continue;
            }
            ahead[c].process (a.data(), n, c % 2, p);
            own[c].process (b.data(), n, c % 2, p);
            for (unsigned i = 0; i < n; ++i)
                ASSERT_TRUE (sameBits (a[i], b[i])) << "block " << block << ", phasor " << c << ", sample " << i;
        }
    }
}

TEST (Phasor, SyncRestartsThePhaseAtEveryPositivePeak)
{
    Phasor phasor;
    phasor.prepare (1, rate);
    phasor.enableSync (true);
    std::vector<float> f (8, 4800.0f), out (8);
    // The highest sample, then the highest of what follows it while that is above 0: samples
    // 2 and 5. Sample 0 is not above 0, so the block starts from the running phase.
    const float sync[] = { -1.0f, 0.2f, 0.9f, 0.1f, 0.3f, 0.5f, -0.2f, -0.1f };
    PhasorParameters p;
    p.frequency.setBuffer (f.data());
    p.syncSignal = sync;
    phasor.process (out.data(), 8, 0, p);

    const float expected[] = { 0.0f, 0.1f, 0.0f, 0.1f, 0.2f, 0.0f, 0.1f, 0.2f };
    for (int i = 0; i < 8; ++i)
        EXPECT_NEAR (out[i], expected[i], 1e-6f) << i;
}

TEST (MultitimbralOscillator, CurvedMorphCrossesTheWaveformsThenNarrowsThePulse)
{
    const std::vector<OscillatorSetup> setup { { Oscillator::cosine, Oscillator::noShaper },
                                               { Oscillator::triangle, Oscillator::noShaper },
                                               { Oscillator::saw, Oscillator::noShaper },
                                               { Oscillator::square, Oscillator::phaseCurver } };
    constexpr unsigned n = 512;
    std::vector<float> f (n, 300.0f);

    auto single = [&] (int kind, int shaper, float shape) {
        Oscillator o (kind, shaper, true);
        o.prepare (1, rate);
        std::vector<float> out (n);
        OscillatorParameters p;
        p.frequency.setBuffer (f.data());
        p.shape.setConstant (shape);
        o.process (out.data(), n, 0, p);
        return out;
    };

    const auto cosine = single (Oscillator::cosine, Oscillator::noShaper, 0.5f);
    const auto triangle = single (Oscillator::triangle, Oscillator::noShaper, 0.5f);
    const auto saw = single (Oscillator::saw, Oscillator::noShaper, 0.5f);
    const auto narrowSquare = single (Oscillator::square, Oscillator::phaseCurver, 0.975f); // within a float step of the curved shape

    // Between the triangle and the saw the weights are uneven, so mixing either with the other's
    // weight shows.
    const std::pair<float, float> morphsAndTriangleWeights[] = { { 0.0f, 0.0f }, { 0.3f, 0.875f }, { 0.4f, 0.5f }, { 1.0f, 0.0f } };
    for (const auto& [morph, triangleWeight] : morphsAndTriangleWeights)
    {
        MultitimbralOscillator oscillator (setup, true);
        oscillator.curvedMorph = true;
        oscillator.prepare (1, rate);
        std::vector<float> morphs (n, morph), out (n);
        MultitimbralOscillatorParameters p;
        p.frequency.setBuffer (f.data());
        p.morph.setBuffer (morphs.data());
        oscillator.process (out.data(), n, 0, p);

        for (unsigned i = 0; i < n; ++i)
        {
            const float expected = morph == 0.0f   ? cosine[i]
                                   : morph == 1.0f ? narrowSquare[i]
                                                   : triangleWeight * triangle[i] + (1.0f - triangleWeight) * saw[i];
            ASSERT_NEAR (out[i], expected, 1e-4f) << "morph " << morph << " sample " << i;
        }
    }
}

TEST (OscillatorBank, MixesItsOscillatorsThroughTheirGains)
{
    const std::vector<OscillatorSetup> setup { { Oscillator::saw, Oscillator::noShaper }, { Oscillator::square, Oscillator::phaseCurver } };
    constexpr unsigned n = 512;
    std::vector<float> f (n, 220.0f), sawGain (n, -6.0f), squareGain (n, -90.0f);
    const float* gains[] = { sawGain.data(), squareGain.data() };

    OscillatorBank bank (setup);
    bank.prepare (1, rate);
    std::vector<float> out (n);
    OscillatorBankParameters p;
    p.frequency.setBuffer (f.data());
    p.shape.setConstant (0.5f);
    p.gains = gains;
    bank.process (out.data(), n, 0, p);

    Oscillator saw (Oscillator::saw, Oscillator::noShaper, true), square (Oscillator::square, Oscillator::phaseCurver, true);
    saw.prepare (1, rate);
    square.prepare (1, rate);
    const auto sawAlone = render (saw, 220.0f, n);
    const auto squareAlone = render (square, 220.0f, n);
    for (unsigned i = 0; i < n; ++i)
        ASSERT_NEAR (out[i], sawAlone[i] * 0.501187f + squareAlone[i] * 3.1623e-5f, 1e-5f) << i;
}

// The voice's two oscillator groups with a gliding frequency, FM, a moving pulse width and
// morph, one phase per unison copy: cutting the passage into calls changes nothing.
TEST (OscillatorGroups, ChunkedRenderingMatchesOneCall)
{
    constexpr unsigned total = 4096;
    std::vector<float> frequency (total), shape (total), morph (total), fm (total), gainDb (total, -3.0f);
    for (unsigned i = 0; i < total; ++i)
    {
        frequency[i] = 110.0f * std::pow (2.0f, 6.0f * i / total);
        shape[i] = 0.2f + 0.6f * i / total;
        morph[i] = (float) i / total;
        fm[i] = 0.3f * std::sin (0.01f * i);
    }
    const float* gains[] = { gainDb.data(), gainDb.data(), gainDb.data(), gainDb.data() };
    const float* fmChannels[] = { fm.data(), fm.data(), fm.data() };

    auto renderBoth = [&] (unsigned chunk) {
        OscillatorBank bank ({ { Oscillator::triangle, 0 }, { Oscillator::saw, 0 }, { Oscillator::square, 1 }, { Oscillator::noise, 0 } });
        MultitimbralOscillator morphing ({ { Oscillator::cosine, 0 }, { Oscillator::triangle, 0 }, { Oscillator::saw, 0 }, { Oscillator::square, 1 } }, true);
        morphing.curvedMorph = true;
        bank.prepare (3, rate);
        morphing.prepare (3, rate);

        std::vector<float> out (2 * total);
        renderInChunks (total, chunk, [&] (unsigned offset, unsigned n) {
            OscillatorBankParameters b;
            b.frequency.setBuffer (frequency.data() + offset);
            b.shape.setBuffer (shape.data() + offset);
            const float* offsetGains[] = { gains[0] + offset, gains[1] + offset, gains[2] + offset, gains[3] + offset };
            b.gains = offsetGains;
            const float* offsetFm[] = { nullptr, nullptr, fmChannels[2] + offset };
            b.phaseModulation = offsetFm;
            bank.process (out.data() + offset, n, 2, b);

            MultitimbralOscillatorParameters m;
            m.frequency.setBuffer (frequency.data() + offset);
            m.morph.setBuffer (morph.data() + offset);
            m.phaseModulation = offsetFm;
            morphing.process (out.data() + total + offset, n, 2, m);
        });
        return out;
    };

    const auto reference = renderBoth (total);
    for (unsigned chunk : chunkSizes)
        expectSameSignal (reference, renderBoth (chunk), 1e-4f, chunk);
}

// One source renders two blocks; its twin is advanced over the first and renders the second:
// the second blocks must be the same bits.
template <typename Source, typename Parameters>
void expectAdvancingMatchesRendering (Source& rendered, Source& advanced, const Parameters& p, unsigned n)
{
    std::vector<float> first (n), second (n), afterAdvance (n);
    rendered.process (first.data(), n, 0, p);
    rendered.process (second.data(), n, 0, p);
    advanced.advance (n, 0, p);
    advanced.process (afterAdvance.data(), n, 0, p);
    for (unsigned i = 0; i < n; ++i)
        ASSERT_TRUE (sameBits (afterAdvance[i], second[i])) << "sample " << i;
}

// A source that is not heard for a block is moved on instead of rendered; afterwards it must be
// exactly where rendering would have left it: its phase, at a steady or a gliding frequency,
// and its noise.
TEST (Oscillator, AdvancingLeavesItWhereRenderingWould)
{
    constexpr unsigned n = 300;
    std::vector<float> steady (n, 440.0f), gliding (n);
    for (unsigned i = 0; i < n; ++i)
        gliding[i] = 200.0f + 3.0f * (float) i;

    const struct
    {
        int kind, shaper;
        bool bandLimited;
    } kinds[] = { { Oscillator::cosine, Oscillator::noShaper, false }, { Oscillator::saw, Oscillator::noShaper, true },
                  { Oscillator::square, Oscillator::phaseCurver, true }, { Oscillator::noise, Oscillator::noShaper, true } };

    for (const auto* frequency : { &steady, &gliding })
    {
        for (const auto& k : kinds)
        {
            Oscillator rendered (k.kind, k.shaper, k.bandLimited), advanced (k.kind, k.shaper, k.bandLimited);
            rendered.prepare (1, rate);
            advanced.prepare (1, rate);
            OscillatorParameters p;
            p.frequency.setBuffer (frequency->data());
            p.shape.setConstant (0.3f);

            SCOPED_TRACE (k.kind);
            expectAdvancingMatchesRendering (rendered, advanced, p, n);
        }
    }
}

// The bank's oscillators left out for a block (or all of them: then only the phase moves on)
// carry on exactly as if they had played; factors given directly act as the gains they come from.
TEST (OscillatorGroups, LeftOutOrAdvancedTheyCarryOnWhereRenderingWould)
{
    constexpr unsigned n = 256;
    std::vector<float> frequency (n), decibels (n, -6.0f), factors (n), pulseWidth (n, 0.3f), morph (n, 0.6f);
    for (unsigned i = 0; i < n; ++i)
        frequency[i] = 300.0f + (float) i;
    Gain::toFactors (decibels.data(), factors.data(), n);

    const std::vector<OscillatorSetup> setup { { Oscillator::triangle, 0 }, { Oscillator::saw, 0 }, { Oscillator::square, 1 }, { Oscillator::noise, 0 } };
    const float* allGains[] = { decibels.data(), decibels.data(), decibels.data(), decibels.data() };
    const float* allFactors[] = { factors.data(), factors.data(), factors.data(), factors.data() };
    const float* someFactors[] = { factors.data(), nullptr, factors.data(), nullptr };
    const float* noFactors[] = { nullptr, nullptr, nullptr, nullptr };

    auto renderBank = [&] (const float* const* firstGains, const float* const* firstFactors) {
        OscillatorBank bank (setup);
        bank.prepare (1, rate);
        OscillatorBankParameters p;
        p.frequency.setBuffer (frequency.data());
        p.shape.setBuffer (pulseWidth.data());
        std::vector<float> first (n), second (n);
        p.gains = firstGains;
        p.factors = firstFactors;
        bank.process (first.data(), n, 0, p);
        p.gains = nullptr;
        p.factors = allFactors;
        bank.process (second.data(), n, 0, p);
        first.insert (first.end(), second.begin(), second.end());
        return first;
    };

    const auto reference = renderBank (nullptr, allFactors);
    const auto throughGains = renderBank (allGains, nullptr);
    const auto someLeftOut = renderBank (nullptr, someFactors);
    const auto allLeftOut = renderBank (nullptr, noFactors);
    for (unsigned i = 0; i < n; ++i)
    {
        ASSERT_TRUE (sameBits (throughGains[i], reference[i])) << i;
        ASSERT_EQ (allLeftOut[i], 0.0f) << i;
    }
    for (unsigned i = n; i < 2 * n; ++i)
    {
        ASSERT_TRUE (sameBits (throughGains[i], reference[i])) << i;
        ASSERT_TRUE (sameBits (someLeftOut[i], reference[i])) << i;
        ASSERT_TRUE (sameBits (allLeftOut[i], reference[i])) << i;
    }

    MultitimbralOscillator rendered ({ { Oscillator::cosine, 0 }, { Oscillator::triangle, 0 }, { Oscillator::saw, 0 }, { Oscillator::square, 1 } }, true);
    MultitimbralOscillator advanced ({ { Oscillator::cosine, 0 }, { Oscillator::triangle, 0 }, { Oscillator::saw, 0 }, { Oscillator::square, 1 } }, true);
    rendered.prepare (1, rate);
    advanced.prepare (1, rate);
    MultitimbralOscillatorParameters m;
    m.frequency.setBuffer (frequency.data());
    m.morph.setBuffer (morph.data());
    expectAdvancingMatchesRendering (rendered, advanced, m, n);
}

TEST (PhaseCurver, BlocksBendEveryPhaseLikeTheCurve)
{
    constexpr unsigned n = 200; // more than one of the curver's internal stretches
    std::vector<float> phases (n), pivots (n);
    for (unsigned i = 0; i < n; ++i)
    {
        phases[i] = std::fmod (0.013f * (float) i, 1.0f) - (i % 17 == 0 ? 0.5f : 0.0f);
        pivots[i] = -0.2f + 1.4f * (float) i / n; // beyond both clamps
    }
    phases[5] = 0.3f; // phases right on a pivot
    phases[6] = 0.01f;
    phases[7] = 0.99f;

    PhaseCurver curver;
    // No steady pivot: one per sample.
    for (std::optional<float> steady : { std::optional<float>(), { 0.3f }, { 0.01f }, { 0.99f }, { -0.2f }, { 1.4f } })
    {
        auto bent = phases;
        PhaseCurverParameters p;
        if (steady)
            p.pivot.setConstant (*steady);
        else
            p.pivot.setBuffer (pivots.data());
        curver.process (bent.data(), n, p);
        for (unsigned i = 0; i < n; ++i)
            ASSERT_TRUE (sameBits (bent[i], PhaseCurver::curve (phases[i], steady.value_or (pivots[i])))) << "pivot " << steady.value_or (-1.0f) << ", phase " << i;
    }
}

// The morph's weights are kept from call to call while the morph stays the same; a morph that
// changes in the same buffer, or between a buffer and a constant, is followed at once.
TEST (MultitimbralOscillator, FollowsAMorphThatChangesInPlace)
{
    constexpr unsigned n = 128;
    std::vector<float> frequency (n, 330.0f), morph (n);
    const std::vector<OscillatorSetup> setup { { Oscillator::cosine, 0 }, { Oscillator::triangle, 0 }, { Oscillator::saw, 0 }, { Oscillator::square, 1 } };

    MultitimbralOscillator reused (setup, true);
    reused.curvedMorph = true;
    reused.prepare (2, rate);
    for (int call = 0; call < 6; ++call)
    {
        for (unsigned i = 0; i < n; ++i)
            morph[i] = call % 3 == 0 ? 0.1f : call % 3 == 1 ? 0.55f + 0.001f * (float) i : 0.95f;

        MultitimbralOscillator fresh (setup, true);
        fresh.curvedMorph = true;
        fresh.prepare (2, rate);
        MultitimbralOscillatorParameters p;
        p.frequency.setBuffer (frequency.data());
        if (call == 5)
            p.morph.setConstant (0.95f);
        else
            p.morph.setBuffer (morph.data());

        // The fresh one catches up on the phase the reused one has run through.
        for (int earlier = 0; earlier < call; ++earlier)
            fresh.advance (n, 1, p);
        std::vector<float> expected (n), actual (n);
        fresh.process (expected.data(), n, 1, p);
        reused.process (actual.data(), n, 1, p);
        for (unsigned i = 0; i < n; ++i)
            ASSERT_TRUE (sameBits (actual[i], expected[i])) << "call " << call << ", sample " << i;
    }
}
