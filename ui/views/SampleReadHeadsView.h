#pragma once

// Where the sample is being played: a white line per play head and a white dot per grain (in its
// lane, moved down by its spread), each at its own alpha. Takes no clicks.

#include "ui/views/UIView.h"

#include <vector>

class SampleReadHeadsView : public UIView
{
public:
    struct PlayHead
    {
        float position = 0.0f; // 0..1 of the width
        float alpha = 1.0f;
    };

    struct Grain
    {
        int lane = 0;
        float position = 0.0f; // 0..1 of the width
        float spread = 0.0f;
        float alpha = 1.0f;
    };

    SampleReadHeadsView() { setInterceptsMouseClicks (false, false); }
    ~SampleReadHeadsView() override = default;

    void paint (juce::Graphics&) override;
    void resized() override { repaint(); }

    juce::uint64 laneCount = 2;
    std::vector<PlayHead> playHeads;
    std::vector<Grain> grains;

private:
    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (SampleReadHeadsView)
};
