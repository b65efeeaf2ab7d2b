#pragma once

// Momentary loudness as ITU-R BS.1770 defines it: the signal K-weighted (a high shelf of about
// +4 dB above 1.5 kHz, then a high-pass near 38 Hz), its mean square over 400 ms, and
// -0.691 + 10 log10 of the sum over the channels. The plug-in writes one signal to every output
// channel, so one channel and the channel count describe its output.

#include <vector>

namespace MomentaryLoudness
{
// The rate the K-weighting coefficients below are given for; renders measured here use it.
constexpr double sampleRate = 48000.0;

// The largest momentary loudness in LUFS over every 400 ms window that lies within `signal`
// (one channel of `channels` equal ones); -200 for silence or a signal shorter than a window.
double maximum (const std::vector<float>& signal, int channels = 2);
} // namespace MomentaryLoudness
