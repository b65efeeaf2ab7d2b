#pragma once

// The four-wing display (container type 25): two pairs of wings that fold towards the centre as
// two engine values open them, and two labels naming two live frequencies as a note, its
// deviation in semitones and the frequency in hertz. It edits nothing.
//
// The display value's live block holds four floats: the openings of pair 0 and pair 1 (0..1),
// then the two frequencies. refresh() reads them on the message thread and rebuilds a label only
// when its frequency changed, and places and repaints the wings only when an opening moved.

#include "ui/controls/UIContainer.h"
#include "ui/views/QuintelWing.h"

#include <atomic>
#include <memory>
#include <vector>

class ParameterUI;

class QuintelViewContainer : public UIContainer
{
public:
    QuintelViewContainer (ParameterUI* display, std::string title);
    ~QuintelViewContainer() override;

    void paint (juce::Graphics&) override {}
    void resized() override;
    void attach (juce::AudioProcessorValueTreeState& state) override;
    void refresh() override;

    // "C4" for note 60, "A4" for 69, "C-1" for 0.
    static juce::String noteName (int note);
    // The three lines a label shows for a frequency: note name, deviation ("+0.39"), hertz.
    static juce::String frequencyText (float hertz);

    const std::atomic<float>* frequencies = nullptr;
    std::unique_ptr<juce::Label> leftLabel, rightLabel;
    std::vector<juce::Label*> labels;
    juce::Font labelFont;
    const std::atomic<float>* liveSlot = nullptr;
    float wingOpening[2] = { 0.0f, 0.0f };
    float shownFrequencies[2] = { 0.0f, 0.0f };
    std::vector<std::unique_ptr<QuintelWing>> wings;

private:
    // Each pair spans a quarter of the width on either side of the centre when closed (opening
    // 0) and folds onto the centre line when open (opening 1).
    void placeWings();

    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (QuintelViewContainer)
};
