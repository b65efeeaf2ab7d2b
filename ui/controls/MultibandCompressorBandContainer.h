#pragma once

// One band of a multiband compressor: its lower and upper thresholds as shaded zones (optional
// ratio lines with four parameters) and two level meters from two live values. Dragging moves the
// thresholds, one undo transaction per press. The listener (any thread) only raises a flag;
// refresh() copies the levels and repaints on the message thread, only when something changed.

#include "ui/controls/UIContainer.h"
#include "ui/views/MultibandCompressorBandView.h"

#include <atomic>
#include <memory>
#include <vector>

class Parameter;

class MultibandCompressorBandContainer : public UIContainer, public juce::AudioProcessorValueTreeState::Listener
{
public:
    // Two or four parameters: lower threshold, upper threshold, lower ratio, upper ratio. The
    // label is the band's title.
    MultibandCompressorBandContainer (std::vector<Parameter*> bandParameters, std::string label);
    ~MultibandCompressorBandContainer() override;

    // A right press opens the control editor for the two thresholds, the lower one first.
    void mouseDown (const juce::MouseEvent& e) override;
    void resized() override;
    void attach (juce::AudioProcessorValueTreeState& state) override;
    void setAccentColour (juce::Colour colour) override;
    void setDimmed (bool shouldBeDimmed) override;
    void refresh() override;

    void parameterChanged (const juce::String& parameterID, float newValue) override;

    bool hasRatioParameters = false;
    const std::atomic<float>* liveSlot = nullptr; // level and peak of this band, in dB
    bool alternateMeterColour = false;
    bool showZones = true;
    bool zoneSides[2] = { true, true }; // the view reads the two as a pair
    bool& showUpperZone = zoneSides[0];
    bool& showLowerZone = zoneSides[1];
    bool faintZones = false;
    bool showRatioLines = false;
    std::unique_ptr<MultibandCompressorBandView> view;
    Parameter* bandParameters[4] = { nullptr, nullptr, nullptr, nullptr };
    std::atomic<bool> repaintPending { false };

private:
    juce::AudioProcessorValueTreeState* parameterState = nullptr;

    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (MultibandCompressorBandContainer)
};
