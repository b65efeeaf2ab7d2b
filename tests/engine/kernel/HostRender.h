#pragma once

// Drives a kernel the way the processor does: host blocks of a given size, each cut into
// segments at the samples where MIDI events fall, the events handed over before their segment.

#include "KernelRig.h"

#include <array>
#include <vector>

struct TimedMidi
{
    uint64_t sample;
    std::array<uint8_t, 3> bytes;
};

inline std::vector<float> renderAsHost (KernelRig& rig, const std::vector<TimedMidi>& midi, std::size_t length, std::size_t block)
{
    std::vector<float> out (length);
    std::vector<std::vector<float>> host (rig.buffers.size(), std::vector<float> (block));
    std::vector<float*> channels;
    for (auto& c : host)
        channels.push_back (c.data());

    std::size_t next = 0;
    for (std::size_t start = 0; start < length; start += block)
    {
        const std::size_t n = std::min (block, length - start);
        rig.kernel.outputChannels = channels.data();
        for (std::size_t segment = 0; segment < n;)
        {
            while (next < midi.size() && midi[next].sample <= start + segment)
            {
                rig.kernel.handleMidiEvent (midi[next].bytes.data(), 3, 0, 0);
                ++next;
            }
            std::size_t end = n;
            if (next < midi.size() && midi[next].sample < start + n)
                end = midi[next].sample - start;
            rig.kernel.process (end - segment, segment, 0);
            segment = end;
        }
        std::copy (host[0].begin(), host[0].begin() + (long) n, out.begin() + (long) start);
    }
    rig.kernel.outputChannels = nullptr;
    return out;
}
