#pragma once

// Layered sine curves drifting sideways, drawn 60 times a second: a back layer of four
// full-height curves in darker colours and a front layer of four lower ones. A click pauses or
// resumes the drift; time spent paused is not counted, so it resumes without a jump.

#include <juce_gui_extra/juce_gui_extra.h>

#include <cstdint>
#include <utility>
#include <vector>

class MultiCurvesComponent : public juce::AnimatedAppComponent
{
public:
    MultiCurvesComponent();

    void update() override;
    void paint (juce::Graphics&) override;
    void resized() override;
    void mouseDown (const juce::MouseEvent&) override;

    // The path of curve `curve` of layer `layer` at the current time.
    juce::Path makeCurve (int layer, int curve) const;

    float level = 1.0f;
    bool paused = false;
    float pointCount = 70.0f;
    int32_t layerCount = 2;
    int32_t curveCount = 4;
    float curveSpread = 0.4f;
    float layerSpread = 0.6f;
    float fullAmplitude = 1.0f;
    float reducedAmplitude = 0.4f;
    bool allFullAmplitude = false;
    float strokeFactor = 0.5f;
    float speed = 5.0f;
    std::vector<std::pair<juce::Colour, juce::Colour>> curveColours;
    float elapsed = 0.0f;
    float centreY = 0.0f;
    float xStep = 0.0f;
    float phaseStep = 0.0f;
    const float pi = 3.1415927f;

private:
    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (MultiCurvesComponent)
};
