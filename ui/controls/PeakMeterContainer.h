#pragma once

// One or two level bars of a value the engine publishes (container type 14): the output level
// ("Peak") or the LFO ("LfoMeter"). It reads the live value on the editor's timer and repaints
// only when it moved (or on every tick while the meter pulses). No parameter listener.

#include "ui/controls/LiveValueContainer.h"
#include "ui/views/PeakMeterView.h"

class PeakMeterContainer : public LiveValueContainer<PeakMeterView>
{
public:
    using LiveValueContainer::LiveValueContainer;

    void attach (juce::AudioProcessorValueTreeState& state) override;
    void refresh() override;

    // `horizontal` and `pulsing` keep their values. Two bars need two published values.
    void setMeterOptions (bool twoBars, bool narrow, bool bipolar, bool dBScale, bool inverted);
};
