/*
 * Builds a 32-bit IEEE float WAV file in memory and writes it to disk. write checks that every
 * channel has the same length and gathers their data pointers for encode. encode refuses zero
 * channels or more frames than maximumFrames allows, writes the 44-byte header through the put
 * helpers, then interleaves the samples frame by frame. The whole file is built before any byte
 * reaches disk, so a refused encode leaves no file behind.
 */
#include "WavWriter.h"

#include <cstdint>
#include <cstdio>
#include <cstring>
#include <limits>

namespace WavWriter
{
namespace
{
    // The RIFF header (12 bytes), the fmt chunk with its 16-byte body (24) and the data chunk
    // header (8) add up to 44.
    constexpr std::size_t headerBytes = 44;

    // Lowest byte first, as RIFF requires; put32 writes its low half first for the same reason.
    void put16 (char*& out, uint16_t v) { *out++ = (char) (v & 0xff), *out++ = (char) (v >> 8); }
    void put32 (char*& out, uint32_t v) { put16 (out, (uint16_t) (v & 0xffff)), put16 (out, (uint16_t) (v >> 16)); }
    // Copies exactly four characters and no terminator; every tag passed here is four characters
    // long.
    void put (char*& out, const char* text) { std::memcpy (out, text, 4), out += 4; }
} // namespace

std::size_t maximumFrames (std::size_t numChannels)
{
    // The RIFF chunk's size counts everything after its first 8 bytes.
    constexpr auto largest = (uint64_t) std::numeric_limits<uint32_t>::max() - (headerBytes - 8);
    // A count above 0xffff cannot fit the 16-bit channel field. For stereo: (4294967295 − 36) / 8
    // = 536870907 frames.
    return numChannels == 0 || numChannels > 0xffff ? 0 : (std::size_t) (largest / (numChannels * sizeof (float)));
}

std::vector<char> encode (const float* const* channels, std::size_t numChannels, std::size_t frames, double sampleRate)
{
    // An empty vector is the failure signal that write checks.
    if (numChannels == 0 || frames > maximumFrames (numChannels))
        return {};

    // Cannot wrap, because frames was bounded by maximumFrames above.
    const auto dataBytes = (uint32_t) (frames * numChannels * sizeof (float));
    // Rounds to the nearest whole rate, e.g. 44100.4 becomes 44100.
    const auto rate = (uint32_t) (sampleRate + 0.5);
    std::vector<char> file (headerBytes + dataBytes);
    char* out = file.data();

    put (out, "RIFF");
    put32 (out, (uint32_t) (headerBytes - 8) + dataBytes);
    put (out, "WAVE");
    put (out, "fmt ");
    put32 (out, 16);
    put16 (out, 3); // IEEE float
    put16 (out, (uint16_t) numChannels);
    put32 (out, rate);
    // Byte rate is rate × channels × 4, e.g. 48000 × 2 × 4 = 384000; the next field is the size of
    // one frame in bytes.
    put32 (out, rate * (uint32_t) numChannels * 4);
    put16 (out, (uint16_t) (numChannels * 4));
    put16 (out, 32);
    put (out, "data");
    put32 (out, dataBytes);

    // Little-endian floats, as every machine this builds on stores them.
    for (std::size_t i = 0; i < frames; ++i)
        for (std::size_t c = 0; c < numChannels; ++c, out += sizeof (float))
            std::memcpy (out, channels[c] + i, sizeof (float));
    return file;
}

bool write (const std::string& path, const std::vector<std::vector<float>>& channels, double sampleRate)
{
    std::vector<const float*> pointers;
    for (const auto& channel : channels)
    {
        // The first channel sets the length, and any other length refuses the write. With no
        // channels the loop does nothing and encode refuses zero channels.
        if (channel.size() != channels[0].size())
            return false;
        pointers.push_back (channel.data());
    }
    const auto bytes = encode (pointers.data(), pointers.size(), channels.empty() ? 0 : channels[0].size(), sampleRate);
    if (bytes.empty())
        return false;

    std::FILE* file = std::fopen (path.c_str(), "wb");
    if (file == nullptr)
        return false;
    const bool written = std::fwrite (bytes.data(), 1, bytes.size(), file) == bytes.size();
    // What stdio still holds is written at the close, which a full disk may refuse.
    return (std::fclose (file) == 0) && written;
}
} // namespace WavWriter
