#pragma once

// A dynamics curve with an upper (compressing) and a lower (expanding) threshold (container type
// 31), with the input level from the display value's live value. A vertical drag moves both
// thresholds, one undo transaction per press; the view repaints only when a threshold, the level
// or a display setting changed.

#include "ui/controls/UIContainer.h"
#include "ui/views/DoubleCompressorWindow.h"

#include <atomic>
#include <memory>

class Parameter;
class ParameterUI;

class DoubleCompressorViewContainer : public UIContainer
{
public:
    DoubleCompressorViewContainer (ParameterUI* display, Parameter* upper, Parameter* lower, std::string title);
    ~DoubleCompressorViewContainer() override;

    // A right press opens the control editor for both thresholds, the upper one first.
    void mouseDown (const juce::MouseEvent& e) override;
    void resized() override;
    void attach (juce::AudioProcessorValueTreeState& state) override;
    void setAccentColour (juce::Colour colour) override;
    void setDimmed (bool shouldBeDimmed) override;
    void refresh() override;

    const std::atomic<float>* liveSlot = nullptr;
    std::unique_ptr<DoubleCompressorWindow> view;
    bool showLevel = true; // the view draws its level bar while set
    Parameter* firstParameter = nullptr;
    Parameter* secondParameter = nullptr;

    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (DoubleCompressorViewContainer)
};
