#pragma once

// A pitch or modulation wheel beside the on-screen keyboard: a vertical slider from 0 to 1 whose
// moves go to the owner. The pitch wheel (number 0) rests at the centre and springs back there
// when the mouse lets go; the modulation wheel (number 1) starts at 0 and stays where it is left.
//
// The host's own bends and modulation only move the wheel: setPending may run on any thread (the
// processor reports them on the audio thread) and refresh() applies the newest value on the
// message thread without telling the owner, so nothing is sent back to the engine. While the user
// drags the wheel, the drag wins.

#include "ui/editor/keyboard/WheelViewDelegate.h"
#include "ui/graphics/WheelLookAndFeel.h"

#include <atomic>
#include <memory>

class WheelView : public juce::Component,
                  private juce::Slider::Listener
{
public:
    static constexpr int pitchWheelNumber = 0;
    static constexpr int modWheelNumber = 1;

    WheelView (WheelViewDelegate* delegate, int wheelNumber);
    ~WheelView() override;

    void resized() override;

    // Any thread: the host moved the wheel's controller to `value` (0..1).
    void setPending (float value) noexcept;

    // Message thread: shows the last pending value, if any.
    void refresh();

    // A pitch wheel the mouse still holds off the centre sends the centre, as letting go would;
    // for a wheel that goes away in the middle of a bend.
    void releaseMouseBend();

    WheelViewDelegate* const delegate; // not owned
    WheelLookAndFeel wheelLookAndFeel;
    const int wheelNumber;
    std::unique_ptr<juce::Slider> slider;
    std::atomic<float> pendingValue { 0.0f };
    std::atomic<bool> pending { false };

private:
    void sliderValueChanged (juce::Slider*) override;
    void sliderDragStarted (juce::Slider*) override {}
    void sliderDragEnded (juce::Slider*) override;

    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (WheelView)
};
