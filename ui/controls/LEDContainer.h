#pragma once

// A column of lamps lit by values the engine publishes (container type 15), one value per lamp.
// In flash mode (a section's title-bar lamp) each positive value is a trigger: the lamp takes it,
// leaving 0 in its place, shows it at once and lets it fade over the next ticks.

#include "ui/controls/LiveValueContainer.h"
#include "ui/views/LEDView.h"

#include <atomic>

class LEDContainer : public LiveValueContainer<LEDView>
{
public:
    using LiveValueContainer::LiveValueContainer;

    void attach (juce::AudioProcessorValueTreeState& state) override;
    void refresh() override;

    void setFlashDecay (bool shouldFlash);

private:
    // The engine's values, writable: flash mode consumes what it takes.
    std::atomic<float>* source = nullptr;
};
