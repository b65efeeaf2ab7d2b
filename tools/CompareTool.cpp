// brimtal-compare: how far one render is from another. Reads two 32-bit float WAV files (as the
// render tools write them) and prints, over channel 0, the largest sample difference, the RMS of
// the difference relative to the RMS of the first file (in dB), and the spectrum of the
// difference in octave bands, each band relative to the signal's RMS, so that a difference that
// gathers at one frequency (an artefact rather than rounding noise) stands out.
//
//   brimtal-compare before.wav after.wav [--limit DB]
//
// With --limit the exit status is 1 when the relative RMS difference lies above DB (e.g. -90).

#include <algorithm>
#include <cmath>
#include <complex>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <fstream>
#include <string>
#include <vector>

namespace
{
struct Wav
{
    std::vector<float> samples; // channel 0
    double sampleRate = 0.0;
};

uint32_t read32 (const unsigned char* p) { return (uint32_t) p[0] | ((uint32_t) p[1] << 8) | ((uint32_t) p[2] << 16) | ((uint32_t) p[3] << 24); }
uint16_t read16 (const unsigned char* p) { return (uint16_t) (p[0] | (p[1] << 8)); }

bool readWav (const char* path, Wav& wav)
{
    std::ifstream file (path, std::ios::binary);
    const std::vector<unsigned char> bytes ((std::istreambuf_iterator<char> (file)), std::istreambuf_iterator<char>());
    if (bytes.size() < 12 || std::memcmp (bytes.data(), "RIFF", 4) != 0 || std::memcmp (bytes.data() + 8, "WAVE", 4) != 0)
        return false;

    int channels = 0, bits = 0, format = 0;
    for (std::size_t at = 12; at + 8 <= bytes.size();)
    {
        const unsigned char* chunk = bytes.data() + at;
        const std::size_t size = read32 (chunk + 4);
        if (std::memcmp (chunk, "fmt ", 4) == 0 && size >= 16)
        {
            format = read16 (chunk + 8);
            channels = read16 (chunk + 10);
            wav.sampleRate = read32 (chunk + 12);
            bits = read16 (chunk + 22);
        }
        else if (std::memcmp (chunk, "data", 4) == 0)
        {
            if (format != 3 || bits != 32 || channels < 1)
                return false;
            const std::size_t frames = std::min (size, bytes.size() - at - 8) / (4 * (std::size_t) channels);
            wav.samples.resize (frames);
            for (std::size_t i = 0; i < frames; ++i)
                std::memcpy (&wav.samples[i], chunk + 8 + i * 4 * (std::size_t) channels, 4);
            return true;
        }
        at += 8 + size + (size & 1);
    }
    return false;
}

double toDecibels (double ratio) { return ratio > 0.0 ? 20.0 * std::log10 (ratio) : -INFINITY; }

// In-place radix-2 transform of a power-of-two length.
void fft (std::vector<std::complex<double>>& x)
{
    const std::size_t n = x.size();
    for (std::size_t i = 1, j = 0; i < n; ++i)
    {
        std::size_t bit = n >> 1;
        for (; j & bit; bit >>= 1)
            j ^= bit;
        j ^= bit;
        if (i < j)
            std::swap (x[i], x[j]);
    }
    for (std::size_t length = 2; length <= n; length <<= 1)
    {
        const auto w = std::polar (1.0, -6.283185307179586 / (double) length);
        for (std::size_t start = 0; start < n; start += length)
        {
            std::complex<double> t (1.0);
            for (std::size_t k = 0; k < length / 2; ++k, t *= w)
            {
                const auto a = x[start + k], b = x[start + k + length / 2] * t;
                x[start + k] = a + b;
                x[start + k + length / 2] = a - b;
            }
        }
    }
}

// Energy of the difference per octave band (Hann-windowed frames of 4096 samples, averaged),
// from 20 Hz up to half the sample rate.
std::vector<std::pair<double, double>> octaveBands (const std::vector<double>& d, double sampleRate)
{
    constexpr std::size_t frame = 4096;
    std::vector<double> power (frame / 2 + 1, 0.0);
    std::size_t frames = 0;
    for (std::size_t start = 0; start + frame <= d.size(); start += frame / 2, ++frames)
    {
        std::vector<std::complex<double>> x (frame);
        for (std::size_t i = 0; i < frame; ++i)
            x[i] = d[start + i] * (0.5 - 0.5 * std::cos (6.283185307179586 * (double) i / (double) frame));
        fft (x);
        for (std::size_t k = 0; k < power.size(); ++k)
            power[k] += std::norm (x[k]);
    }

    std::vector<std::pair<double, double>> bands;
    if (frames == 0)
        return bands;
    // Parseval with the Hann window's mean square (3/8): band power as a mean square of the signal.
    const double scale = 2.0 / ((double) frames * (double) frame * (double) frame * 0.375);
    for (double low = 20.0; low < sampleRate * 0.5; low *= 2.0)
    {
        const double high = std::min (low * 2.0, sampleRate * 0.5);
        double sum = 0.0;
        for (std::size_t k = 0; k < power.size(); ++k)
        {
            const double f = (double) k * sampleRate / (double) frame;
            if (f >= low && f < high)
                sum += power[k];
        }
        bands.emplace_back (low, sum * scale);
    }
    return bands;
}
} // namespace

int main (int argc, char** argv)
{
    if (argc < 3)
    {
        std::fprintf (stderr, "usage: brimtal-compare before.wav after.wav [--limit DB]\n");
        return 2;
    }

    Wav a, b;
    if (! readWav (argv[1], a) || ! readWav (argv[2], b))
    {
        std::fprintf (stderr, "brimtal-compare: cannot read %s or %s as a 32-bit float WAV file\n", argv[1], argv[2]);
        return 2;
    }

    const std::size_t n = std::min (a.samples.size(), b.samples.size());
    double signal = 0.0, error = 0.0, peak = 0.0, signalPeak = 0.0;
    std::vector<double> d (n);
    for (std::size_t i = 0; i < n; ++i)
    {
        d[i] = (double) b.samples[i] - (double) a.samples[i];
        signal += (double) a.samples[i] * a.samples[i];
        error += d[i] * d[i];
        peak = std::max (peak, std::fabs (d[i]));
        signalPeak = std::max (signalPeak, std::fabs ((double) a.samples[i]));
    }

    const double signalRms = n > 0 ? std::sqrt (signal / (double) n) : 0.0;
    const double errorRms = n > 0 ? std::sqrt (error / (double) n) : 0.0;
    const double relative = signalRms > 0.0 ? toDecibels (errorRms / signalRms) : (errorRms > 0.0 ? INFINITY : -INFINITY);

    std::printf ("samples %zu%s\n", n, a.samples.size() != b.samples.size() ? " (the files differ in length)" : "");
    std::printf ("signal: rms %.3g (%.1f dBFS), peak %.3g\n", signalRms, toDecibels (signalRms), signalPeak);
    std::printf ("difference: largest %.3g (%.1f dBFS), rms %.3g, %.1f dB relative to the signal\n", peak, toDecibels (peak), errorRms, relative);
    if (errorRms > 0.0 && signalRms > 0.0)
    {
        std::printf ("difference by octave (dB relative to the signal's rms):");
        for (const auto& [low, power] : octaveBands (d, a.sampleRate))
            std::printf (" %g:%.0f", low, toDecibels (std::sqrt (power) / signalRms));
        std::printf ("\n");
    }

    for (int i = 3; i + 1 < argc; ++i)
        if (std::strcmp (argv[i], "--limit") == 0 && relative > std::atof (argv[i + 1]))
            return 1;
    return 0;
}
