#pragma once

// A column of round lamps, stacked top to bottom, each as bright as its shown level (0..1): a lamp
// at 0 still shows at 40 % opacity. The owning control copies the engine's values (`values`) into
// `levels` on the editor's timer, letting them fall off when `decays` is set, and repaints.

#include "ui/views/UIView.h"

#include <atomic>
#include <cstdint>
#include <memory>

class LEDView : public UIView
{
public:
    LEDView();

    // Message thread: `count` lamps, all at level 0.
    void setCount (int32_t newCount);

    void paint (juce::Graphics&) override;

    const std::atomic<float>* values = nullptr;
    bool decays = false;
    std::unique_ptr<float[]> levels;
    int32_t count = 1;

private:
    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (LEDView)
};
