/*
 * Sizes the lamp buffer and draws the lamps, each centred in an equal share of the height with a
 * diameter of the smaller of that share and 60 % of the width.
 */
#include "ui/views/LEDView.h"

#include "ui/views/ViewColours.h"

LEDView::LEDView()
{
    setCount (1);
}

void LEDView::setCount (int32_t newCount)
{
    count = std::max (0, newCount);
    // The buffer is zero-filled and never has fewer than one element, even when the count is 0.
    levels = std::make_unique<float[]> ((size_t) std::max (1, count));
}

void LEDView::paint (juce::Graphics& g)
{
    if (count <= 0)
        return;

    const float W = (float) getWidth(), H = (float) getHeight();
    const float cell = H / (float) count;
    const float d = std::min (W * 0.6f, cell);

    for (int i = 0; i < count; ++i)
    {
        g.setColour (accentColour.withAlpha (ViewColours::alphaByte (juce::jlimit (0.0f, 1.0f, levels[(size_t) i] * 0.6f + 0.4f))));
        g.fillEllipse ((W - d) * 0.5f, (float) i * cell + (cell - d) * 0.5f, d, d);
    }
}
