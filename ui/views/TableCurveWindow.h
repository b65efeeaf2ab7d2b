#pragma once

// What the table displays share: a table of curves (rows of samples, row after row) drawn at a
// fractional row position, interpolated between the two nearest rows, either alone (flat) or as
// a stack of evenly spaced rows in a pseudo-3D layout with row position 0 lowest. A press or drag
// sets two parameters from the pointer: height 0..100 from the bottom up, width -100..100 from
// left to right.
//
// The owning control sets the state, the two host parameters, the two live values and the table's
// data source (samples, row count and the changed flag), then calls refresh() from its timer on
// the message thread.

#include "ui/views/HostGesture.h"

#include <juce_audio_processors/juce_audio_processors.h>

#include <atomic>
#include <cstddef>

class TableCurveWindow : public juce::Component
{
public:
    ~TableCurveWindow() override = default;

    // Message thread: applies a changed table, moved live values and (where there is one) a reset
    // request to the cached curves; repaints when anything changed.
    bool refresh();

    // Adds the curve at row position `x` (0..1; kept inside) to the path.
    void addTableCurve (float x, juce::Path& path) const;
    // Where sample value `s` at `u` of the row's length lies, on layer `m` of the stack.
    juce::Point<float> curvePoint (float u, float s, float m) const;

    void paint (juce::Graphics&) override;
    void resized() override;
    void mouseDown (const juce::MouseEvent&) override;
    void mouseDrag (const juce::MouseEvent&) override;
    void mouseUp (const juce::MouseEvent&) override;

    juce::AudioProcessorValueTreeState* state = nullptr;
    juce::Colour colour { 0xff00b8f8 };
    juce::AudioParameterFloat* heightParameter = nullptr;
    juce::AudioParameterFloat* widthParameter = nullptr;
    const std::atomic<float>* positionValue = nullptr;
    const std::atomic<float>* secondValue = nullptr;
    const float* table = nullptr;
    const std::atomic<int>* rowCountSource = nullptr;
    std::atomic<bool>* tableChanged = nullptr;
    std::size_t rowLength = 400;
    std::size_t maxCurves;
    std::size_t rows = 2;
    std::size_t curveCount = 2;
    juce::Path stackPath, curvePath;
    float position = 0.0f, secondShown = 0.0f;
    bool threeD;

protected:
    TableCurveWindow (std::size_t maximumCurves, bool stacked);

    // A reset raised by the data source, lowered here; none by default.
    virtual bool takeResetRequest() { return false; }
    virtual void clearCachedPaths();
    // Drawn in flat mode, under the current row; nothing by default.
    virtual void drawGuides (juce::Graphics&) {}

private:
    void setParametersFromPointer (const juce::MouseEvent&);

    HostGesture gesture;

    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (TableCurveWindow)
};
