/*
 * Draws one or two bars from the display parameter's live values, which refresh polls. refresh
 * repaints only when the bar count or a shown value has changed since the last repaint, or when
 * the view pulses, and it counts each repaint in pulseCounter.
 */
#include "ui/controls/PeakMeterContainer.h"

#include "ui/controls/EngineLink.h"

void PeakMeterContainer::setMeterOptions (bool twoBars, bool narrow, bool bipolar, bool dBScale, bool inverted)
{
    // Two bars are shown only when the parameter publishes at least two values.
    meterView->twoBars = twoBars && publishedValueCount() >= 2;
    meterView->narrow = narrow;
    meterView->bipolar = bipolar;
    meterView->dBScale = dBScale;
    meterView->inverted = inverted;
}

void PeakMeterContainer::attach (juce::AudioProcessorValueTreeState& state)
{
    meterView->values = EngineLink::liveValuesOf (state, parameter);
    // Without live values, the meter stays hidden.
    meterView->setVisible (meterView->values != nullptr);
}

void PeakMeterContainer::refresh()
{
    auto& view = *meterView;
    if (view.twoBars && publishedValueCount() < 2)
        view.twoBars = false;

    bool changed = false;
    if (view.twoBars != view.lastTwoBars)
    {
        view.lastTwoBars = view.twoBars;
        changed = true;
    }
    if (view.values != nullptr)
    {
        for (int i = 0; i < (view.twoBars ? 2 : 1); ++i)
        {
            const float v = view.values[i].load (std::memory_order_relaxed);
            if (v != view.lastValues[i])
            {
                view.lastValues[i] = v;
                changed = true;
            }
        }
    }
    if (changed || view.pulsing)
    {
        view.repaint();
        ++view.pulseCounter;
    }
}
