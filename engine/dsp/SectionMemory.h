#pragma once

// The memory of a filter cascade: maxStages second-order sections per channel, stored stage by
// stage. It grows only in prepare(), which runs before audio starts; the constructor makes room
// for the default channel count, so preparing for that count never allocates.

#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <vector>

template <typename Section>
class SectionMemory
{
public:
    SectionMemory (int numChannels, int maxStagesPerChannel)
        : maxStages (std::max (1, maxStagesPerChannel))
    {
        prepare (numChannels);
    }

    // Makes room for numChannels channels and clears every section.
    void prepare (int newNumChannels)
    {
        numChannels = std::max (0, newNumChannels);
        const auto needed = (std::size_t) numChannels * (std::size_t) maxStages;
        if (sections.size() < needed)
            sections.resize (needed);
        reset();
    }

    void reset() noexcept
    {
        for (auto& s : sections)
            s.reset();
    }

    // Clears every channel's sections from firstStage on (sections taken out of use).
    void resetStages (int firstStage) noexcept
    {
        for (int stage = std::max (0, firstStage); stage < maxStages; ++stage)
            for (int c = 0; c < numChannels; ++c)
                at ((unsigned) c, stage).reset();
    }

    Section& at (unsigned channel, int stage) noexcept
    {
        return sections[channel + (std::size_t) stage * (std::size_t) numChannels];
    }

    const int32_t maxStages;

private:
    int numChannels = 0;
    std::vector<Section> sections;
};
