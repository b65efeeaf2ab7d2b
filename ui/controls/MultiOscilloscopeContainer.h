#pragma once

// The curves display (container type 17): layered curves that drift on their own timer and pause
// or resume on a click. It edits nothing, reads no engine value and shows no title: the curves
// take the whole padded block.

#include "ui/controls/UIContainer.h"
#include "ui/views/MultiCurvesComponent.h"

#include <memory>

class ParameterUI;

class MultiOscilloscopeContainer : public UIContainer
{
public:
    MultiOscilloscopeContainer (ParameterUI* display, std::string title);
    ~MultiOscilloscopeContainer() override;

    void resized() override;
    void attach (juce::AudioProcessorValueTreeState&) override {}
    void refresh() override {}

    std::unique_ptr<MultiCurvesComponent> view;

    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (MultiOscilloscopeContainer)
};
