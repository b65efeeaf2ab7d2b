/*
 * Builds one fader per envelope parameter, the primary first, and places an ADSRShape over the
 * first four that redraws from their positions. Value changes on those four call updateShape, so
 * the outline follows every source of change. attach, refresh and setAccentColour pass through to
 * every fader. A right click picks a parameter by horizontal position and opens the delegate's
 * control editor for it.
 */
#include "ui/controls/ADSRContainer.h"

#include "engine/parameters/Parameter.h"
#include "ui/graphics/EditorMetrics.h"

#include <algorithm>

namespace
{
constexpr std::size_t shapedSliders = 4; // attack, decay, sustain, release
}

ADSRContainer::ADSRContainer (ParameterBase* primary, std::vector<ParameterBase*> linked, std::string titleText)
    : UIContainer (primary, std::move (titleText)), shape (std::make_unique<ADSRShape>())
{
    // The title is hidden and takes no height, so resized places the faders from the top padding.
    showTitle = false;
    currentTitleHeight = 0.0f;
    titleLabel->setVisible (false);

    // The outline lets clicks through to the faders below it.
    shape->setInterceptsMouseClicks (false, false);

    envelopeParameters = std::move (linked);
    // The primary becomes index 0, so indices 0..3 are attack, decay, sustain and release.
    envelopeParameters.insert (envelopeParameters.begin(), primary);

    for (std::size_t i = 0; i < envelopeParameters.size(); ++i)
    {
        auto* p = envelopeParameters[i];
        // A parameter that is not a Parameter reaches the fader as nullptr.
        auto slider = std::make_unique<SliderContainer> (dynamic_cast<Parameter*> (p), std::string(), std::vector<std::string>());
        slider->padLeft = slider->padRight = slider->padTop = slider->padBottom = false;
        slider->resized();
        if (i < shapedSliders)
        {
            slider->setTitleShown (false);
            // Only the first four faders feed the outline.
            slider->slider->onValueChange = [this] { updateShape(); };
        }
        else if (p != nullptr && p->id.find ("Velocity") != std::string::npos)
        {
            slider->setTitle ("VELOCITY");
        }
        addAndMakeVisible (*slider);
        sliders.push_back (std::move (slider));
    }

    addAndMakeVisible (*shape);
}

ADSRContainer::~ADSRContainer()
{
    // The faders, whose callbacks call updateShape, are released before the shape that updateShape
    // writes to.
    sliders.clear();
    shape.reset();
}

void ADSRContainer::updateShape()
{
    // With fewer than four faders there is nothing to draw the outline from.
    if (sliders.size() < shapedSliders)
        return;

    const auto position = [this] (std::size_t i) {
        auto& s = *sliders[i]->slider;
        // Each value becomes its 0..1 position along the fader's travel, so a skewed range gives
        // the outline the fader's visible position rather than the raw value.
        return (float) s.valueToProportionOfLength (s.getValue());
    };
    shape->attack = position (0);
    shape->decay = position (1);
    shape->sustain = position (2);
    shape->release = position (3);
    shape->repaint();
}

void ADSRContainer::attach (juce::AudioProcessorValueTreeState& state)
{
    for (auto& slider : sliders)
    {
        slider->attach (state);
        // Its faders follow their parameters on the timer.
        refreshOnTimer = refreshOnTimer || slider->refreshOnTimer;
    }
}

void ADSRContainer::refresh()
{
    for (auto& slider : sliders)
        slider->refresh();
}

void ADSRContainer::setAccentColour (juce::Colour colour)
{
    for (auto& slider : sliders)
        slider->setAccentColour (colour);
}

void ADSRContainer::resized()
{
    UIContainer::resized();

    const auto width = (float) getWidth(), height = (float) getHeight();
    const float left = paddingLeft(), right = paddingRight(), padTopValue = paddingTop(), bottomPad = paddingBottom();
    const float top = padTopValue + (showTitle ? currentTitleHeight : 0.0f);
    const float bottom = height - bottomPad;
    const float w = width - left - right;
    const auto n = (float) sliders.size();
    if (sliders.empty())
        return;

    for (std::size_t i = 0; i < sliders.size(); ++i)
    {
        const bool shaped = i < shapedSliders;
        // Faders after the fourth are narrowed by 15% of a full-width column and start at the top
        // padding. Example: width 400, no padding and five faders give 80-wide columns; the fifth
        // starts at 320 + 6 and is 74 wide.
        const float inset = shaped ? 0.0f : 0.15f * width / n;
        const float y = shaped ? top : padTopValue;
        sliders[i]->setBounds ((int) ((float) i * w / n + left + inset / 2.0f), (int) y, (int) (w / n - inset / 2.0f), (int) (bottom - y));
        sliders[i]->resized();
    }

    const float shapeTop = top + lineWidth();
    // The outline spans the first four columns (all of them when there are fewer) and starts one
    // line width below the faders' top.
    shape->setBounds ((int) left, (int) shapeTop, (int) (std::min ((float) shapedSliders, n) * w / n), (int) (bottom - shapeTop));
}

void ADSRContainer::mouseDown (const juce::MouseEvent& e)
{
    if (! e.mods.isRightButtonDown() || delegate == nullptr || envelopeParameters.empty())
        return;

    const auto n = (float) envelopeParameters.size();
    // The full width is split into one equal column per parameter, and the first column whose
    // right edge lies past the click is chosen. Width 500, five parameters and x 230 give k 3, the
    // sustain. A null parameter in that column opens nothing.
    for (std::size_t k = 1; k <= envelopeParameters.size(); ++k)
    {
        if ((float) e.x < (float) getWidth() * (float) k / n)
        {
            if (auto* p = envelopeParameters[k - 1])
                delegate->showControlEditor ({ ControlEditorEntry (juce::String::fromUTF8 (p->id.c_str()), dynamic_cast<Parameter*> (p)) });
            return;
        }
    }
}
