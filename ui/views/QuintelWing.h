#pragma once

// One wing of the four-wing display, filled in a shade that follows its value: wings 0 and 1 are
// the upper pair (accent, or green with `alternateColour`), 2 and 3 the lower pair in white;
// wings 0 and 2 are mirrored left to right. The owner writes the fields and repaints.

#include <juce_gui_basics/juce_gui_basics.h>

#include <cstdint>

class QuintelWing : public juce::Component
{
public:
    QuintelWing() = default;

    void paint (juce::Graphics&) override;

    // The wing's outline fitted to a view of this size.
    juce::Path makeOutline (float width, float height) const;
    juce::Colour fillColour() const;

    int32_t wingIndex = 0;
    float value = 0.0f;
    bool alternateColour = false;

private:
    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (QuintelWing)
};
