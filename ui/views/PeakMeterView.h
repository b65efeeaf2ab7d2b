#pragma once

// One or two level bars of values the engine publishes (the output level, the LFO). The owning
// control points `values` at the engine's live values, sets the options, and repaints the view
// from the editor's timer when a value moved (or on every tick while `pulsing`), keeping its
// bookkeeping in `lastValues`, `lastTwoBars` and `pulseCounter`.
//
// Values: with `dBScale`, levels in dB plus 100 (empty at 46.67 and below, full at 100); else
// 0..1, or -1..1 with `bipolar` (bars start at the vertical centre). A plain bar hangs from the
// top edge, an `inverted` one rises from the bottom, a `horizontal` one grows to the right.

#include "ui/views/UIView.h"

#include <atomic>
#include <cstdint>

class PeakMeterView : public UIView
{
public:
    PeakMeterView() = default;

    void paint (juce::Graphics&) override;

    // The rectangle bar `index` of `count` fills for a value, in a view of this size.
    juce::Rectangle<float> levelRectangle (float value, int index, int count, int width, int height) const;
    juce::Rectangle<float> barBounds (int index, int count, int width, int height) const;

    // The bar's filled share for a value: 0..1, or -1..1 when bipolar.
    float levelProportion (float value) const noexcept;

    bool twoBars = false;
    bool narrow = true;
    bool bipolar = false;
    bool dBScale = true;
    bool inverted = false;
    bool horizontal = false;
    const std::atomic<float>* values = nullptr;
    float lastValues[2] = { -1.0f, -1.0f };
    bool lastTwoBars = false;
    bool pulsing = false;
    int32_t pulseCounter = 0;

private:
    void drawBar (juce::Graphics&, int index, int count);

    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (PeakMeterView)
};
