#pragma once

// A row of step values (container type 19): one bar per parameter, the primary parameter's first,
// sixteen columns wide. The block takes no clicks itself: its steps do, and each answers a right
// click with the control editor of its own parameter. Steps beyond the sixteenth are built,
// attached and listened to, but stay hidden; with fewer than sixteen the last columns stay empty.

#include "ui/controls/StepSequencerStep.h"

#include <memory>
#include <vector>

class StepSequencerContainer : public UIContainer
{
public:
    StepSequencerContainer (Parameter* primary, std::vector<Parameter*> linked, std::string title);
    ~StepSequencerContainer() override;

    void mouseDown (const juce::MouseEvent&) override {}
    void resized() override;
    // Attaches every step and hands it this block's delegate (set by the editor before attach).
    void attach (juce::AudioProcessorValueTreeState& state) override;
    // Repaints the steps whose values changed.
    void refresh() override;
    // The bars are drawn dimmed with the block.
    void setDimmed (bool shouldBeDimmed) override;

    std::vector<std::unique_ptr<StepSequencerStep>> steps;
    int stepCount = 16;

    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (StepSequencerContainer)
};
