#pragma once

// The grains display (container type 18): an animated grains layer over a perspective ground
// grid. It edits nothing and reads no engine value: the layer animates on its own timer.

#include "ui/controls/UIContainer.h"
#include "ui/views/GrainsComponent.h"
#include "ui/views/PlovexaViewBackground.h"

#include <memory>

class ParameterUI;

class PlovexaViewContainer : public UIContainer
{
public:
    PlovexaViewContainer (ParameterUI* display, std::string title);
    ~PlovexaViewContainer() override;

    void paint (juce::Graphics&) override {}
    void resized() override;
    void attach (juce::AudioProcessorValueTreeState&) override {}

    std::unique_ptr<PlovexaViewBackground> background;
    std::unique_ptr<GrainsComponent> grains;

    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (PlovexaViewContainer)
};
