/*
 * A fader block: it owns a slider drawn by its own look-and-feel, and `attach` creates the
 * `SliderAttachment` that ties the slider to the host parameter. On each timer tick `refresh`
 * first shows any value the host set, then reads the engine's live value from the kernel. When
 * that live value has changed, the block clears the look-and-feel's cached paths and repaints only
 * the slider's area.
 */
#include "ui/controls/SliderContainer.h"

#include "engine/kernel/DSPKernel.h"
#include "engine/parameters/Parameter.h"
#include "ui/controls/EngineLink.h"
#include "ui/controls/SliderAttachment.h"

#include <utility>

SliderContainer::SliderContainer (Parameter* boundParameter, std::string titleText, std::vector<std::string> valueTexts)
    : UIContainer (boundParameter, std::move (titleText)), slider (std::make_unique<CustomSlider>())
{
    slider->setSliderStyle (juce::Slider::LinearVertical);
    slider->setTextBoxStyle (juce::Slider::NoTextBox, true, 78, 30);
    lookAndFeel.accentColour = accentColour;
    // The look-and-feel is a member of this block, so the destructor detaches it from the slider.
    slider->setLookAndFeel (&lookAndFeel);
    addAndMakeVisible (*slider);
    lookAndFeel.valueLabels = std::move (valueTexts);
    lookAndFeel.parameter = boundParameter;
}

SliderContainer::~SliderContainer()
{
    // The attachment listens to the slider: it goes first.
    slider->setLookAndFeel (nullptr);
    // The attachment holds a reference to the slider and removes its listener from it when
    // destroyed, so it must go before the slider.
    sliderAttachment.reset();
    slider.reset();
}

void SliderContainer::setParameter (ParameterBase* newParameter)
{
    UIContainer::setParameter (newParameter);
    // A parameter that is not a `Parameter` leaves the look-and-feel with null.
    lookAndFeel.parameter = dynamic_cast<Parameter*> (newParameter);
}

void SliderContainer::attach (juce::AudioProcessorValueTreeState& state)
{
    // Any old attachment is dropped first, because it holds references to the old state and
    // slider.
    sliderAttachment.reset();
    // A parameter with no host parameter in this state gets no attachment, and then its slider
    // edits nothing.
    if (parameter != nullptr)
        if (auto* host = state.getParameter (juce::String (parameter->id)))
            sliderAttachment = std::make_unique<SliderAttachment> (*host, *slider, state);

    kernel = EngineLink::kernelOf (state);
    liveValue = EngineLink::liveValuesOf (state, parameter);
    // The slider follows its parameter on the timer, as the live value does.
    if (sliderAttachment != nullptr || liveValue != nullptr)
        refreshOnTimer = true;
}

void SliderContainer::followParameter()
{
    if (sliderAttachment != nullptr)
        sliderAttachment->refresh();
}

void SliderContainer::setAccentColour (juce::Colour colour)
{
    UIContainer::setAccentColour (colour);
    lookAndFeel.accentColour = colour;
    repaint();
}

void SliderContainer::setDimmed (bool shouldBeDimmed)
{
    UIContainer::setDimmed (shouldBeDimmed);
    lookAndFeel.dimmed = shouldBeDimmed;
    repaint();
}

bool SliderContainer::updateLiveValue()
{
    if (! showLiveValue || kernel == nullptr || parameter == nullptr)
        return false;

    // The pointer is fetched again on every tick rather than kept from `attach`.
    liveValue = std::as_const (*kernel).getLiveValues (parameter->index);
    if (liveValue == nullptr)
        return false;

    const float v = liveValue->load (std::memory_order_relaxed);
    // Exact comparison, so a value that does not move costs no repaint.
    if (v == lastLiveValue)
        return false;

    lastLiveValue = v;
    lookAndFeel.showLiveValue = kernel->isModulated (parameter->index);
    // The cached paths are cleared so the look-and-feel rebuilds them for the new value.
    lookAndFeel.valuePath.clear();
    lookAndFeel.livePath.clear();
    lookAndFeel.iconPath.clear();
    lookAndFeel.liveValue = v;
    return true;
}

void SliderContainer::refresh()
{
    followParameter();
    // The live value shows inside the slider only: the title needs no drawing.
    if (updateLiveValue())
        repaint (slider->getBoundsInParent());
}

void SliderContainer::resized()
{
    UIContainer::resized();

    // A knob fills the block without padding, and every other style is padded.
    const bool knob = slider->getSliderStyle() == juce::Slider::RotaryHorizontalVerticalDrag;
    const float pl = knob ? 0.0f : paddingLeft();
    const float pr = knob ? 0.0f : paddingRight();
    const float pt = knob ? 0.0f : paddingTop();
    const float pb = knob ? 0.0f : paddingBottom();

    const float th = titleHeight();
    const int w = (int) ((float) getWidth() - (pl + pr));
    // Height is the padded height, truncated, minus the title. Width is centred: with width 100
    // and 10 of padding on each side, w = 80 and x = 10.
    const int h = (int) ((float) (int) ((float) getHeight() - (pt + pb)) - th);
    const int y = (int) (th + pt);
    const int x = (getWidth() - w) / 2;
    slider->setBounds (x, y, w, h);
}
