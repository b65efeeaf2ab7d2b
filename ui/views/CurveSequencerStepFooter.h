#pragma once

// The strip under a curve-sequencer step: a small drawing of the step's segment shape.
// `shape` may be written by a parameter listener on any thread.

#include "ui/graphics/Palette.h"

#include <juce_gui_basics/juce_gui_basics.h>

#include <atomic>
#include <cstdint>

class CurveSequencerStepFooter : public juce::Component
{
public:
    CurveSequencerStepFooter() = default;

    void paint (juce::Graphics&) override;

    // The outline of the shape symbol for a footer of this size.
    static juce::Path makeShapeIcon (int shape, float width, float height);

    std::atomic<int32_t> shape { 0 };
    juce::Colour colour { Palette::accent };
    bool disabled = false;

private:
    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (CurveSequencerStepFooter)
};
