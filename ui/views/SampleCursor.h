#pragma once

// One bracket of the sample view, dragged horizontally across its parent: type 0 opens (its spine
// is the left edge), type 1 closes (spine on the right). It fades from its spine inwards and turns
// the text colour while pressed.

#include "ui/views/SampleCursorDelegate.h"
#include "ui/views/UIView.h"

class SampleCursor : public UIView
{
public:
    SampleCursor (int cursorIndex, int cursorType, juce::Colour colour, SampleCursorDelegate* cursorDelegate);
    ~SampleCursor() override = default;

    void paint (juce::Graphics&) override;
    void mouseDown (const juce::MouseEvent&) override;
    void mouseDrag (const juce::MouseEvent&) override;
    void mouseUp (const juce::MouseEvent&) override;

    int type = 0;
    float position = 0.0f;
    int index = 0;
    bool pressed = false;
    SampleCursorDelegate* delegate = nullptr;

private:
    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (SampleCursor)
};
