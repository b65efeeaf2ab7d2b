/*
 * Paints play heads as thin lines and grains as dots, in lanes that split the height evenly.
 */
#include "ui/views/SampleReadHeadsView.h"

#include "ui/graphics/EditorMetrics.h"

void SampleReadHeadsView::paint (juce::Graphics& g)
{
    const float W = (float) getWidth(), H = (float) getHeight();

    for (const auto& head : playHeads)
    {
        const float thickness = 1.5f * lineWidth();
        g.setColour (juce::Colours::white.withAlpha (head.alpha));
        g.fillRect (juce::Rectangle<float> (W * head.position - thickness / 2.0f, 0.0f, thickness, H));
    }

    if (laneCount == 0)
        return;
    const float L = H / (float) laneCount;
    const float diameter = 10.0f * lineWidth();
    for (const auto& grain : grains)
    {
        // Each dot sits in the middle of its lane and moves down by 0.4 of a lane per unit of
        // spread: H = 200, two lanes, lane 1 and spread 0.5 give y = 150 + 20 = 170.
        const juce::Point<float> centre (W * grain.position, ((float) grain.lane + 0.5f) * L + grain.spread * L * 0.4f);
        g.setColour (juce::Colours::white.withAlpha (grain.alpha));
        g.fillEllipse (juce::Rectangle<float> (diameter, diameter).withCentre (centre));
    }
}
