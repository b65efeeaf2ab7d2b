#pragma once

// Writes 32-bit float WAV files (mono or interleaved multichannel) for the render tools and
// the listening fixtures. No JUCE, so the engine-only build can use it.

#include <cstddef>
#include <string>
#include <vector>

namespace WavWriter
{
// The most frames a file of that many channels holds: a WAV file states its lengths in 32 bits.
std::size_t maximumFrames (std::size_t numChannels);

// The whole file, its header stating the exact length: a reader of a pipe sees every byte it is
// told of. Empty when there are more frames than a WAV file holds.
std::vector<char> encode (const float* const* channels, std::size_t numChannels, std::size_t frames, double sampleRate);

// channels: one vector per channel, all of the same length. Returns false when the file cannot
// be written whole: every write and the close are checked.
bool write (const std::string& path, const std::vector<std::vector<float>>& channels, double sampleRate);

inline bool writeMono (const std::string& path, const std::vector<float>& samples, double sampleRate)
{
    return write (path, { samples }, sampleRate);
}
} // namespace WavWriter
