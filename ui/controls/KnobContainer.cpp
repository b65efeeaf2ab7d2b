#include "ui/controls/KnobContainer.h"

#include "engine/parameters/ParameterBase.h"
#include "ui/controls/EngineLink.h"
#include "ui/graphics/EditorMetrics.h"

#include <cmath>

KnobContainer::KnobContainer (Parameter* boundParameter, std::string titleText, std::vector<std::string> valueTexts)
    : SliderContainer (boundParameter, std::move (titleText), std::move (valueTexts))
{
    slider->setSliderStyle (juce::Slider::RotaryHorizontalVerticalDrag);
}

KnobContainer::KnobContainer (Parameter* boundParameter, std::string titleText, std::vector<std::string> valueTexts, ParameterUI* lightSource)
    : KnobContainer (boundParameter, std::move (titleText), std::move (valueTexts))
{
    ledParameter = lightSource;
}

void KnobContainer::attach (juce::AudioProcessorValueTreeState& state)
{
    SliderContainer::attach (state);
    if (ledParameter != nullptr)
        ledValue = EngineLink::liveValuesOf (state, ledParameter);
    // The light has a source of its own: it needs the timer whether or not the knob's parameter
    // has a live value.
    if (ledValue != nullptr)
        refreshOnTimer = true;
}

bool KnobContainer::updateLight()
{
    if (ledValue == nullptr)
        return false;

    // A positive value is a trigger: take it, leaving 0 behind, unless the engine replaced it in
    // the meantime.
    float a = ledValue->load (std::memory_order_relaxed);
    if (a > 0.0f)
        a = ledValue->exchange (0.0f, std::memory_order_relaxed);

    if (a > 0.0f)
    {
        ledLevel = a;
        return true;
    }
    if (ledLevel > 0.0f)
    {
        ledLevel -= (1.2f - std::pow (ledLevel, 4.0f)) * 0.2f;
        ledLevel = std::max (ledLevel, a);
        return true;
    }
    return false;
}

void KnobContainer::refresh()
{
    followParameter();
    const bool liveChanged = updateLiveValue();
    const bool lightChanged = updateLight();
    // The arc and the lamp both sit inside the knob: the title needs no drawing.
    if (liveChanged || lightChanged)
        repaint (slider->getBoundsInParent());
}

void KnobContainer::paint (juce::Graphics& g)
{
    SliderContainer::paint (g);
    if (ledValue == nullptr)
        return;

    const float t = thickLineWidth();
    const int hw = slider->getWidth() / 2;
    const int hh = slider->getHeight() / 2;
    const float o = (float) std::min (hh, hw) - t;
    const float d = 0.24f * o;

    const float b = ledLevel * 0.6f + 0.4f;
    const auto alpha = (juce::uint8) (b <= 0.0f ? 0 : b >= 1.0f ? 255 : (int) std::nearbyint (b * 255.0f));
    g.setColour (accentColour.withAlpha (alpha));
    g.fillEllipse ((float) (slider->getX() + hw) + o - d, (float) (slider->getY() + hh) - o, d, d);
}
