#pragma once

// A 16-step curve sequencer (container type 20): sixteen columns, each showing a value parameter
// as a curve segment that ends where the next step begins, with a grid over them that edits the
// steps by mouse. Given 32 parameters (16 values, then 16 shapes) each column also has a shape,
// shown and cycled in a footer strip under the curves; with any other count there are no shapes.
// With fewer than 16 value parameters only the steps that have one are built.
//
// The steps' listeners (any thread) only store values and raise their dirty flags; refresh()
// repaints dirty steps and chains them to their neighbours on the message thread. It also moves
// the playhead to where the engine says the sequence is (the primary parameter's two live values:
// the position in steps, then the output 0..1) and fades the steps' flashes.

#include "ui/controls/UIContainer.h"
#include "ui/views/CurveSequencerGrid.h"
#include "ui/views/CurveSequencerStepDelegate.h"

#include <atomic>
#include <memory>
#include <vector>

class Parameter;

class CurveSequencerContainer : public UIContainer, public CurveSequencerStepDelegate
{
public:
    CurveSequencerContainer (Parameter* primary, std::vector<Parameter*> linked, std::string title);
    ~CurveSequencerContainer() override;

    // A right press opens the control editor for the column's value, or for its shape when the
    // press lies in the footer strip.
    void mouseDown (const juce::MouseEvent& e) override;
    void paint (juce::Graphics&) override {}
    void resized() override;
    void attach (juce::AudioProcessorValueTreeState& state) override;
    // Also colours the steps in alternating bands of the colour and a darker shade.
    void setAccentColour (juce::Colour colour) override;
    void setDimmed (bool shouldBeDimmed) override;
    void refresh() override;

    // The previous step (the last one for step 0) ends at this step's value, or at 1 when this
    // step's shape starts from the top.
    void stepValueChanged (int index, float value) override;

    float valueArea = 1.0f;
    int stepCount = 16;
    float bandLength = 1.0f;
    std::unique_ptr<CurveSequencerGrid> grid;
    // The primary's live value pair; null when the engine publishes none (or only one value).
    const std::atomic<float>* playhead = nullptr;
    int playStep = -1; // the step that shows the playhead, -1 for none

private:
    CurveSequencerStep* stepAt (int index) const;
    void colourBands();
    void followPlayhead();
    void advanceFlashes();

    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (CurveSequencerContainer)
};
