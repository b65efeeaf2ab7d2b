#pragma once

// The plug-in's editor until the instrument's own arrives: every host parameter as a named
// slider (a toggle for on/off ones) in a scrolling list.
//
// Threads. A parameter changes on whichever thread the host automates it, the audio thread
// included, so a row only raises a flag when told (under the parameter's own listener lock) and
// the editor's timer shows the new value on the message thread: the audio thread never posts a
// message or waits on the editor. Nothing here joins the processor's own listener list: the
// VST3 wrapper walks that list unguarded on the audio thread when it applies automation, so an
// editor adding or removing itself there while the host automates makes the audio thread read
// freed memory (JUCE's generic editor does exactly that for every parameter row it shows).

#include <juce_audio_processors/juce_audio_processors.h>

#include <memory>
#include <vector>

class ParameterListEditor : public juce::AudioProcessorEditor,
                            private juce::Timer
{
public:
    explicit ParameterListEditor (juce::AudioProcessor& processor);
    ~ParameterListEditor() override;

    void paint (juce::Graphics& g) override;
    void resized() override;

private:
    class Row;

    void timerCallback() override;

    juce::Viewport viewport;
    juce::Component list;
    std::vector<std::unique_ptr<Row>> rows;

    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (ParameterListEditor)
};
