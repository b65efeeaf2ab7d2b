#pragma once

// One channel of a sample as an outline of 800 points across the visible range: the largest and
// smallest sample under each point, or one interpolated line when there are fewer than two
// samples per point. Drawn grey, and in an accent-to-white gradient between the region's cursors.
// Takes no clicks.
//
// The points are computed only when the range, the direction or the data change (updatePoints),
// the outline only at the next paint after that.

#include "ui/views/UIView.h"

#include <array>

class SampleWaveform : public UIView
{
public:
    static constexpr std::size_t maxPoints = 800;

    SampleWaveform() { setInterceptsMouseClicks (false, false); }
    ~SampleWaveform() override = default;

    void setSampleData (const float* data, juce::uint64 count) noexcept;
    void setGain (float newGain) noexcept { gain = newGain; }

    // Recomputes positions, maxima and minima for the visible range and direction.
    void updatePoints();

    void paint (juce::Graphics&) override;
    void resized() override;

    const float* sampleData = nullptr;
    juce::uint64 sampleCount = 0;
    float gain = 1.0f;
    bool reversed = false;
    juce::uint64 pointCount = maxPoints; // at most maxPoints
    std::array<float, maxPoints> positions {};
    std::array<float, maxPoints> maxima {}, minima {};
    bool singleLine = false;
    float visibleStart = 0.0f, visibleEnd = 1.0f;
    float regionStart = 0.0f, regionEnd = 1.0f;
    juce::Path outline;
    bool needsRepaint = false;
    bool needsRebuild = true;

private:
    std::size_t points() const noexcept { return (std::size_t) std::min<juce::uint64> (pointCount, maxPoints); }
    void rebuildOutline (float width, float height);

    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (SampleWaveform)
};
