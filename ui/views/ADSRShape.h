#pragma once

// The outline of an envelope behind its sliders: attack, decay and release each take up to a
// quarter of the width (release the rest), the sustain plateau is always a quarter wide. The
// fields are the sliders' positions 0..1, written by the owner, which then repaints. It lets
// mouse clicks through to the sliders.

#include <juce_gui_basics/juce_gui_basics.h>

class ADSRShape : public juce::Component
{
public:
    ADSRShape();

    void paint (juce::Graphics&) override;

    // The closed outline through (0, H), the attack peak, the sustain plateau and the release end.
    juce::Path makeShape (float width, float height) const;

    float attack = 0.0f;
    float decay = 0.0f;
    float sustain = 0.0f;
    float release = 0.0f;

private:
    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (ADSRShape)
};
