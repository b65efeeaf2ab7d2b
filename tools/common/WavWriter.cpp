#include "WavWriter.h"

#include <cstdint>
#include <cstdio>
#include <memory>

namespace WavWriter
{
namespace
{
    void put16 (std::FILE* f, uint16_t v) { std::fputc (v & 0xff, f), std::fputc (v >> 8, f); }
    void put32 (std::FILE* f, uint32_t v) { put16 (f, (uint16_t) (v & 0xffff)), put16 (f, (uint16_t) (v >> 16)); }
} // namespace

bool write (const std::string& path, const std::vector<std::vector<float>>& channels, double sampleRate)
{
    if (channels.empty())
        return false;

    const auto numChannels = (uint32_t) channels.size();
    const auto frames = (uint32_t) channels[0].size();
    const uint32_t dataBytes = frames * numChannels * 4;
    const auto rate = (uint32_t) (sampleRate + 0.5);

    std::unique_ptr<std::FILE, int (*) (std::FILE*)> file (std::fopen (path.c_str(), "wb"), std::fclose);
    if (file == nullptr)
        return false;
    std::FILE* f = file.get();

    std::fwrite ("RIFF", 1, 4, f);
    put32 (f, 36 + dataBytes);
    std::fwrite ("WAVEfmt ", 1, 8, f);
    put32 (f, 16);
    put16 (f, 3); // IEEE float
    put16 (f, (uint16_t) numChannels);
    put32 (f, rate);
    put32 (f, rate * numChannels * 4);
    put16 (f, (uint16_t) (numChannels * 4));
    put16 (f, 32);
    std::fwrite ("data", 1, 4, f);
    put32 (f, dataBytes);

    for (uint32_t i = 0; i < frames; ++i)
        for (const auto& channel : channels)
        {
            const float sample = i < channel.size() ? channel[i] : 0.0f;
            std::fwrite (&sample, sizeof (float), 1, f);
        }

    return std::ferror (f) == 0;
}
} // namespace WavWriter
