#pragma once

// Drives a kernel the way the processor does: host blocks, each cut into segments at the samples
// of the messages that change which notes sound, every message handed over with its sample in the
// block before the segment that holds it. The blocks are of one size (renderAsHost) or planned by
// the render tool's host clock with its transport, cycle and cues (renderTimeline).

#include "HostTimeline.h"
#include "KernelRig.h"

#include <algorithm>
#include <array>
#include <vector>

struct TimedMidi
{
    uint64_t sample;
    std::array<uint8_t, 3> bytes;
};

// Plays the host block of n samples at `start` (negative in a pre-roll) into the kernel's output
// channels from their first sample. `next` is the first event not yet handed over; afterCall
// (offset, length) runs after every render call, while the voice holds that call's buffers.
template <typename AfterCall>
void playHostBlock (KernelRig& rig, int64_t start, std::size_t n, const std::vector<TimedMidi>& midi, std::size_t& next,
                    AfterCall&& afterCall)
{
    const auto render = [&] (std::size_t from, std::size_t to) {
        if (to <= from)
            return;
        rig.kernel.process (to - from, from, 0);
        afterCall (from, to - from);
    };

    std::size_t segment = 0;
    for (; next < midi.size() && (int64_t) midi[next].sample < start + (int64_t) n; ++next)
    {
        const auto position = (std::size_t) std::max<int64_t> (0, (int64_t) midi[next].sample - start);
        const uint8_t* bytes = midi[next].bytes.data();
        if (MidiKernel::changesSoundingNotes (bytes, 3) && position != segment)
        {
            render (segment, position);
            segment = position;
        }
        rig.kernel.handleMidiEvent (bytes, 3, 0, (int64_t) position);
    }
    render (segment, n);
}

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
        playHostBlock (rig, (int64_t) start, n, midi, next, [] (std::size_t, std::size_t) {});
        std::copy (host[0].begin(), host[0].begin() + (long) n, out.begin() + (long) start);
    }
    rig.kernel.outputChannels = nullptr;
    return out;
}

// What a timeline played, from its sample 0: the output and the voice's gate and pitch.
struct HostTrace
{
    std::vector<float> out, gate, pitch;
};

// Blocks of at most kMaxBlockSize samples, so that each render call's voice buffers are whole
// (and no continuous controllers, which the kernel applies inside a call).
inline HostTrace renderTimeline (KernelRig& rig, const std::vector<HostBlock>& blocks, const std::vector<TimedMidi>& midi)
{
    HostTrace trace;
    std::vector<float> host (kMaxBlockSize);
    std::vector<float*> channels (rig.buffers.size(), host.data());

    std::size_t next = 0;
    for (const auto& block : blocks)
    {
        rig.kernel.transport = block.transport;
        rig.kernel.outputChannels = channels.data();
        playHostBlock (rig, block.start, (std::size_t) block.length, midi, next, [&] (std::size_t offset, std::size_t length) {
            if (block.start < 0)
                return;
            const auto& voice = rig.voice().output;
            trace.out.insert (trace.out.end(), host.begin() + (long) offset, host.begin() + (long) (offset + length));
            trace.gate.insert (trace.gate.end(), voice.gate.buffer.get(), voice.gate.buffer.get() + length);
            trace.pitch.insert (trace.pitch.end(), voice.pitch.get(), voice.pitch.get() + length);
        });
    }
    rig.kernel.outputChannels = nullptr;
    return trace;
}
