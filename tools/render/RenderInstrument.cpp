/*
 * Plays a performance through a RenderInstrument block by block. Each block's MIDI is sliced from
 * the events, and its output is copied into one buffer that ends where the last block ends. Blocks
 * with a negative start are pre-roll: they are rendered, but they take no events and are not
 * copied.
 */
#include "RenderInstrument.h"

#include <cmath>

juce::AudioBuffer<float> renderPerformance (RenderInstrument& instrument, const std::vector<HostBlock>& blocks,
                                            const Performance& performance, double sampleRate, int channels)
{
    int64_t total = 0;
    int longest = 1;
    for (const auto& b : blocks)
    {
        total = std::max (total, b.start + b.length);
        longest = std::max (longest, b.length);
    }

    juce::AudioBuffer<float> result (channels, (int) total);
    result.clear();
    juce::AudioBuffer<float> block (channels, longest);
    juce::MidiBuffer midi;

    std::size_t next = 0;
    for (const auto& b : blocks)
    {
        midi.clear();
        if (b.start >= 0)
        {
            // Events are consumed in order, and the loop stops at the first one past the block, so
            // they must be sorted by time.
            for (; next < performance.events.size(); ++next)
            {
                const auto& event = performance.events[next];
                const auto sample = (int64_t) std::llround (event.seconds * sampleRate);
                if (sample >= b.start + b.length)
                    break;
                // An event earlier than the block's start is clamped to offset 0.
                midi.addEvent (event.message, (int) (std::max (sample, b.start) - b.start));
            }
        }

        // The buffer was allocated for the longest block, so shrinking it to this length does not
        // reallocate.
        block.setSize (channels, b.length, false, false, true);
        block.clear();
        instrument.renderBlock (b, midi, block);

        if (b.start >= 0)
            for (int c = 0; c < channels; ++c)
                result.copyFrom (c, (int) b.start, block, c, 0, b.length);
    }
    return result;
}
