#pragma once

// A phaser's frequency panel (container type 22): a pinched outline over a logarithmic frequency
// grid from note 13 to note 138. A horizontal drag moves the frequency parameter along the note
// scale, 127 semitones over the panel's width, from where it stood at the press; each press is
// one undo transaction. The drawing is fixed; a right click does nothing here.

#include "ui/controls/UIContainer.h"

#include <vector>

class Parameter;

class PhaserViewContainer : public UIContainer
{
public:
    PhaserViewContainer (Parameter* primary, Parameter* frequency, std::string title);
    ~PhaserViewContainer() override;

    void paint (juce::Graphics& g) override;
    void resized() override;
    void attach (juce::AudioProcessorValueTreeState& state) override;
    void mouseDown (const juce::MouseEvent& e) override;
    void mouseDrag (const juce::MouseEvent& e) override;
    void mouseUp (const juce::MouseEvent& e) override;

    // The x of a grid line at `hertz` in a panel `width` wide, kept inside the panel.
    float gridX (float hertz, float width) const;

    juce::AudioProcessorValueTreeState* parameterState = nullptr;
    juce::Path outline;
    juce::Point<int> mouseDownPosition;
    float mouseDownNote = 0.0f;
    Parameter* frequencyParameter = nullptr;
    juce::RangedAudioParameter* frequencyHost = nullptr;
    int lowestNote = 13;
    int highestNote = 138;
    std::vector<int> majorFrequencies { 100, 1000, 10000 };
    std::vector<int> minorFrequencies { 20, 30, 40, 50, 60, 80, 90, 200, 300, 400, 500, 600, 800, 900,
                                        2000, 3000, 4000, 5000, 6000, 8000, 9000, 20000 };

private:
    bool dragging = false;

    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (PhaserViewContainer)
};
