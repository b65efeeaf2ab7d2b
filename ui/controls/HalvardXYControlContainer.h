#pragma once

// A pad with a third ("stop") parameter that the pad holds at 1 while pressed (container type 9).
// A change of the third parameter only marks the pad for repainting.

#include "ui/controls/XYControlContainer.h"
#include "ui/views/HalvardXYControlView.h"

class HalvardXYControlContainer : public XYControlContainer<HalvardXYControlView>
{
public:
    HalvardXYControlContainer (ParameterBase* x, ParameterBase* y, ParameterBase* third, std::string title);
    ~HalvardXYControlContainer() override;

    void attach (juce::AudioProcessorValueTreeState& state) override;

    std::unique_ptr<ParameterRangeInfo> thirdRange;

private:
    juce::AudioProcessorValueTreeState* thirdState = nullptr;
};
