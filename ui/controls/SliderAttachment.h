#pragma once

// Binds a slider to its host parameter as JUCE's SliderParameterAttachment does: the slider takes
// the parameter's range, texts and default (a double click returns to it); a drag is one host
// change gesture and one undo step; every move the user makes is sent to the host parameter as
// the user's edit. Unlike JUCE's, it never listens to the parameter: JUCE's attachment posts a
// message from whichever thread changes the value (a lock, an allocation and a write on the
// audio thread while a host automates). This one follows the parameter by reading it on the
// message thread: `refresh`, on the editor's timer, shows a value the host changed, and the
// user's own moves show at once.

#include <juce_audio_processors/juce_audio_processors.h>

class SliderAttachment : private juce::Slider::Listener
{
public:
    // The state is where the user's edits are recorded (the history behind it).
    SliderAttachment (juce::RangedAudioParameter& parameter, juce::Slider& slider, juce::AudioProcessorValueTreeState& state);
    ~SliderAttachment() override;

    // Shows the parameter's value on the slider when it differs from the one last shown. Message
    // thread; costs one read when nothing changed.
    void refresh();

private:
    void sliderValueChanged (juce::Slider*) override;
    void sliderDragStarted (juce::Slider*) override;
    void sliderDragEnded (juce::Slider*) override;

    juce::RangedAudioParameter& parameter;
    juce::Slider& slider;
    juce::AudioProcessorValueTreeState& state;
    float shownValue = -1.0f; // normalised; none at first
    bool ignoreCallbacks = false;

    JUCE_DECLARE_NON_COPYABLE (SliderAttachment)
};
