/*
 * Helpers shared by the compressor displays: mapping a level to an axis proportion, drawing the
 * dashed diagonal and the frame, and turning a vertical drag into threshold values.
 */
#include "ui/views/DecibelAxes.h"

#include "ui/graphics/EditorMetrics.h"
#include "ui/views/ParameterEdits.h"

namespace DecibelAxes
{
float toProportion (float decibels, float range) noexcept
{
    // With the default range of 60, -15 dB gives 45 / 60 = 0.75, 0 dB gives 1, and anything below
    // -60 dB gives 0.
    return juce::jlimit (0.0f, 1.0f, (range + decibels) / range);
}

void drawDiagonal (juce::Graphics& g, float width, float height, juce::Colour colour)
{
    juce::Path line;
    line.startNewSubPath (0.0f, height);
    line.lineTo (width, 0.0f);

    const juce::PathStrokeType stroke (0.5f * lineWidth());
    const float dash = 5.0f * lineWidth();
    juce::Path dashed;
    // Only one dash length is given, so dashes and gaps are both 5 line widths long.
    stroke.createDashedStroke (dashed, line, &dash, 1);

    g.setColour (colour);
    g.strokePath (dashed, stroke);
}

void drawFrame (juce::Graphics& g, float width, float height, juce::Colour colour, float thickness)
{
    g.setColour (colour);
    g.drawRect (juce::Rectangle<float> (0.0f, 0.0f, width, height), thickness);
}

void dragThresholds (juce::AudioProcessorValueTreeState* state, const std::vector<ThresholdDrag>& drags, float pressHeight,
                     float heightProportion, float range, juce::AudioParameterFloat* high, juce::AudioParameterFloat* low)
{
    for (const auto& drag : drags)
    {
        if (drag.parameter == nullptr)
            continue;

        // Each threshold keeps its press proportion plus the pointer's travel. A threshold at 0.75
        // (-15 dB), pressed at height 0.5 and dragged to 0.6, lands at 0.85 * 60 - 60 = -9 dB.
        const float decibels = juce::jlimit (-range, 0.0f, (heightProportion - pressHeight + drag.start) * range - range);
        ParameterEdits::assignPlainValue (state, drag.parameter, decibels);

        if (high == nullptr || low == nullptr)
            continue;
        // Keeps high at or above low after each edit by moving the partner to the same value. When
        // both are dragged, the partner's own turn then sets it from its press position.
        if (drag.parameter == high && high->get() < low->get())
            ParameterEdits::assignPlainValue (state, low, high->get());
        else if (drag.parameter == low && low->get() > high->get())
            ParameterEdits::assignPlainValue (state, high, low->get());
    }
}
} // namespace DecibelAxes
