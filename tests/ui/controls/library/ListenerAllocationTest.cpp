// A block's parameter listeners run on whatever thread changes a parameter, the audio thread
// included when a host automates: they may store values and raise flags, never allocate. Every
// listener inside every block the builder makes hears every parameter of the fixture, and the
// thread that calls them allocates nothing.

#include "LibraryControlsTestSupport.h"
#include "AllocationCounter.h"

using namespace librarytest;

namespace
{
void collectListeners (juce::Component& c, std::vector<juce::AudioProcessorValueTreeState::Listener*>& out)
{
    if (auto* listener = dynamic_cast<juce::AudioProcessorValueTreeState::Listener*> (&c))
        out.push_back (listener);
    for (auto* child : c.getChildren())
        collectListeners (*child, out);
}
} // namespace

TEST_F (LibraryControlsTest, ListenersAllocateNothing)
{
    std::vector<std::unique_ptr<UIContainer>> blocks;
    std::vector<juce::AudioProcessorValueTreeState::Listener*> listeners;
    for (const auto& r : everyCode())
    {
        blocks.push_back (rig.make (r));
        ASSERT_NE (blocks.back(), nullptr) << (int) r.type;
        collectListeners (*blocks.back(), listeners);
    }
    ASSERT_GE (listeners.size(), blocks.size() / 2);

    std::vector<std::pair<juce::String, float>> changes;
    for (auto* p : rig.processor->getParameters())
        if (auto* ranged = dynamic_cast<juce::RangedAudioParameter*> (p))
            for (const float v : { 0.0f, 0.37f, 1.0f })
                changes.emplace_back (ranged->paramID, ranged->convertFrom0to1 (v));

    std::size_t allocations = 0;
    std::thread host ([&] {
        AllocationCounter counter;
        for (auto* listener : listeners)
            for (const auto& [id, value] : changes)
                listener->parameterChanged (id, value);
        allocations = counter.count();
    });
    host.join();
    EXPECT_EQ (allocations, 0u);
}
