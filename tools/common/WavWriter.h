#pragma once

// Writes 32-bit float WAV files (mono or interleaved multichannel) for the render tools and
// the listening fixtures. No JUCE, so the engine-only build can use it.

#include <string>
#include <vector>

namespace WavWriter
{
// channels: one vector per channel, all of the same length. Returns false when the file cannot
// be written.
bool write (const std::string& path, const std::vector<std::vector<float>>& channels, double sampleRate);

inline bool writeMono (const std::string& path, const std::vector<float>& samples, double sampleRate)
{
    return write (path, { samples }, sampleRate);
}
} // namespace WavWriter
