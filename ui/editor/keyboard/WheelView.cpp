/*
 * Wraps a vertical slider. User moves reach the delegate through the slider listener. Host values
 * arrive through a pending value and flag, and refresh shows them without notification.
 */
#include "ui/editor/keyboard/WheelView.h"

WheelView::WheelView (WheelViewDelegate* wheelDelegate, int number)
    : delegate (wheelDelegate), wheelNumber (number),
      slider (std::make_unique<juce::Slider> (juce::Slider::LinearVertical, juce::Slider::NoTextBox))
{
    slider->setRange (0.0, 1.0, 0.0);
    slider->setLookAndFeel (&wheelLookAndFeel);
    slider->addListener (this);
    addAndMakeVisible (*slider);

    if (wheelNumber == pitchWheelNumber)
    {
        // Set without notification, so construction tells the delegate nothing.
        slider->setValue (0.5, juce::dontSendNotification);
        // A scrolled bend would have no release to spring back on.
        slider->setScrollWheelEnabled (false);
    }
}

WheelView::~WheelView()
{
    slider->removeListener (this);
    slider->setLookAndFeel (nullptr);
}

void WheelView::resized()
{
    slider->setBounds (getLocalBounds());
}

void WheelView::setPending (float value) noexcept
{
    // The value is stored before the flag is raised with release order. So the acquire exchange in
    // refresh that sees the flag also sees this value or a newer one.
    pendingValue.store (value, std::memory_order_relaxed);
    pending.store (true, std::memory_order_release);
}

void WheelView::refresh()
{
    if (! pending.exchange (false, std::memory_order_acquire))
        return;
    // The flag is already cleared here, so a host value arriving during a drag is not shown once
    // the drag ends; only the next host move is.
    if (slider->isMouseButtonDown())
        return;
    slider->setValue ((double) pendingValue.load (std::memory_order_relaxed), juce::dontSendNotification);
}

void WheelView::releaseMouseBend()
{
    if (wheelNumber != pitchWheelNumber || ! slider->isMouseButtonDown() || slider->getValue() == 0.5)
        return;
    // The slider moves silently, and the delegate is told the centre directly, once, instead of
    // through a later notification.
    slider->setValue (0.5, juce::dontSendNotification);
    if (delegate != nullptr)
        delegate->wheelMoved (wheelNumber, 0.5f);
}

void WheelView::sliderValueChanged (juce::Slider*)
{
    if (delegate != nullptr)
        delegate->wheelMoved (wheelNumber, (float) slider->getValue());
}

void WheelView::sliderDragEnded (juce::Slider*)
{
    // The centre reaches the delegate later through sliderValueChanged, and only if the value
    // actually changes.
    if (wheelNumber == pitchWheelNumber)
        slider->setValue (0.5, juce::sendNotificationAsync);
}
