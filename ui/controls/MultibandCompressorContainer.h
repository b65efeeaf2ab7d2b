#pragma once

// A three-band compressor (container type 30): LOW, MID and HIGH bands side by side over the
// whole block, each with its own title (the block shows none), thresholds and level meters. Six linked parameters give
// each band its two thresholds; twelve give each band two thresholds and two ratios. The display
// value's live block holds two levels per band, the low band's first.

#include "ui/controls/MultibandCompressorBandContainer.h"

#include <memory>
#include <vector>

class ParameterUI;

class MultibandCompressorContainer : public UIContainer
{
public:
    MultibandCompressorContainer (ParameterUI* display, std::vector<Parameter*> linked, std::string title);
    ~MultibandCompressorContainer() override;

    // The bands answer right clicks themselves, each with its own two thresholds.
    void mouseDown (const juce::MouseEvent&) override {}
    void resized() override;
    // Attaches every band, hands it its two live values and this block's delegate.
    void attach (juce::AudioProcessorValueTreeState& state) override;
    void setAccentColour (juce::Colour colour) override;
    void setDimmed (bool shouldBeDimmed) override;
    void refresh() override;

    std::vector<std::unique_ptr<MultibandCompressorBandContainer>> bands;
    bool fourParametersPerBand = false;

    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (MultibandCompressorContainer)
};
