#pragma once

// A ground grid seen in perspective, behind the grains display: lines running into the distance
// and cross lines at even depths. Built once per size.

#include <juce_gui_basics/juce_gui_basics.h>

class PlovexaViewBackground : public juce::Component
{
public:
    PlovexaViewBackground() = default;

    void paint (juce::Graphics&) override;
    void resized() override { gridPath.clear(); }

    // The screen point of (X, Y) at depth z in a view of this size: the centre of the view is the
    // vanishing point. A point that has no finite projection (depth 0) is placed at (-1, -1).
    static juce::Point<float> perspectiveProject (float X, float Y, float z, float width, float height) noexcept;

    juce::Path gridPath;

private:
    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (PlovexaViewBackground)
};
