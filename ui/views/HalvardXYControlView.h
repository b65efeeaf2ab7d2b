#pragma once

// A pad with a third ("stop") parameter that is held at 1 while the pointer is down. It draws a
// stop square in the middle that grows while the stop value is set, a time text with a preview of
// the release curve in its lower left corner, and an icon clipped to a sector of `sweep` turns.
// The whole pad can flash (`pulsing`), counted in frames of the owner's refresh.

#include "ui/views/XYControlView.h"

class HalvardXYControlView : public XYControlView
{
public:
    HalvardXYControlView();
    ~HalvardXYControlView() override;

    void setStopParameter (const ParameterRangeInfo* range, ParameterBase* descriptor, juce::RangedAudioParameter* parameter) noexcept;
    void setPulsing (bool on) noexcept { pulsing = on; }
    void setSweep (float turns) noexcept { sweep = turns; }

    void repaintIfDirty() override;
    void paint (juce::Graphics&) override;
    void resized() override;
    void mouseDown (const juce::MouseEvent&) override;
    void mouseUp (const juce::MouseEvent&) override;

    // The time the pad's height stands for: 50 ms at the bottom edge, 2000 ms at the top.
    static juce::String timeText (float proportion);

    const ParameterRangeInfo* stopRange = nullptr;
    juce::RangedAudioParameter* stopParameter = nullptr;
    ParameterBase* stopDescriptor = nullptr;
    float sweep = -1.0f;
    bool pulsing = false;
    int frameCount = 0;
    juce::Label* timeLabel = nullptr;
    juce::Path iconPath;
    float boxHeight = 0.0f;
    float boxWidth = 0.0f;
    float margin = 0.0f;

private:
    void drawTimeDisplay (juce::Graphics&, float stopValue);
    void drawSweptIcon (juce::Graphics&);
    void makeIconPath();

    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (HalvardXYControlView)
};
