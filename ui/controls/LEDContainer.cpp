/*
 * On attach, points the lamp view at the engine's live values. On each tick, copies them into the
 * lamp levels or, in flash mode, takes triggers and fades them.
 */
#include "ui/controls/LEDContainer.h"

#include "ui/controls/EngineLink.h"

#include <algorithm>
#include <cmath>

void LEDContainer::setFlashDecay (bool shouldFlash)
{
    meterView->decays = shouldFlash;
}

void LEDContainer::attach (juce::AudioProcessorValueTreeState& state)
{
    source = EngineLink::liveValuesOf (state, parameter);
    // One lamp per published value at most.
    if (source != nullptr && meterView->count > publishedValueCount())
        meterView->setCount (publishedValueCount());
    meterView->values = source;
    meterView->setVisible (source != nullptr);
}

void LEDContainer::refresh()
{
    auto& view = *meterView;
    if (view.count <= 0 || source == nullptr)
        return;

    bool changed = false;
    for (int i = 0; i < view.count; ++i)
    {
        float& level = view.levels[(std::size_t) i];
        if (view.decays)
        {
            float input = source[i].load (std::memory_order_relaxed);
            if (input > 0.0f)
                input = source[i].exchange (0.0f, std::memory_order_relaxed);
            if (level <= 0.0f && input <= 0.0f)
                continue;
            // Fade example: level 1 loses (1.2 - 1) * 0.6 = 0.12 and drops to 0.88, while level
            // 0.5 would lose more than itself and is clamped to 0.
            level = input > 0.0f ? input : std::max (level - (1.2f - std::pow (level, 4.0f)) * 0.6f, 0.0f);
            changed = true;
        }
        else
        {
            const float input = source[i].load (std::memory_order_relaxed);
            // Steady mode copies each value and repaints only if one of them differed.
            changed = changed || level != input;
            level = input;
        }
    }
    if (changed)
        view.repaint();
}
