#pragma once

// The grid laid over the 16 curve-sequencer steps: value lines with their labels, step
// separators, and the mouse editing of the steps. A drag in the value area sets the value of the
// step under the pointer (optionally snapped to the lines); a click on a step's footer cycles its
// shape, and a drag along the footers copies the pressed step's shape onto every step crossed.

#include "ui/views/CurveSequencerStep.h"

#include <juce_audio_processors/juce_audio_processors.h>

#include <cstdint>
#include <memory>
#include <vector>

struct GridLine
{
    GridLine (float v, juce::String text, float a) : value (v), label (std::move (text)), alpha (a) {}

    float value;
    juce::String label;
    bool labelBelow = false;
    float alpha;
};

class CurveSequencerGrid : public juce::Component
{
public:
    CurveSequencerGrid();
    ~CurveSequencerGrid() override;

    void paint (juce::Graphics&) override;
    void resized() override;
    void mouseDown (const juce::MouseEvent&) override;
    void mouseDrag (const juce::MouseEvent&) override;
    void mouseUp (const juce::MouseEvent&) override;

    // The step under a horizontal position, 0..stepCount-1.
    int stepAt (float x) const noexcept;
    // The y of a line's value within the value area.
    float lineY (float lineValue) const noexcept;
    // A value 0..1 moved to the nearest line when snapping is on.
    float snapped (float proportion) const noexcept;

    juce::AudioProcessorValueTreeState* state = nullptr;
    float valueAreaFraction = 0.88f;
    bool snapToLines = false;
    std::vector<CurveSequencerStep*> steps;
    float lineAnchor = 1.0f;
    bool disabled = false;
    int32_t stepCount = 16;
    float lineScale = 1.0f;
    juce::Point<int> pressPosition;
    bool shapeDrag = false;
    int32_t pressedStep = -1;
    std::vector<GridLine> lines;
    bool singleStroke = false;
    std::vector<std::unique_ptr<juce::Label>> labels;
    juce::Font labelFont;

private:
    CurveSequencerStep* stepFor (int stepIndex) const noexcept;
    void assignShape (CurveSequencerStep&, int shape);
    void placeLabels();

    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (CurveSequencerGrid)
};
