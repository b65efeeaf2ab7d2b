#pragma once

// The filter pad: an XY pad whose horizontal axis sets the cutoff on the note scale and whose
// vertical axis sets the resonance in dB. It draws the filter's magnitude response for the
// parameter values over a logarithmic frequency axis, a second response for the engine's live
// (modulated) values once the engine has published them, and a label with cutoff and resonance.
//
// Both responses are cached as paths; a parameter, type, section or live-value change empties
// them at the owner's next refresh and the following paint rebuilds them.
//
// Threads: setFilterType, setSectionCount, applyParameterValue and markDirty may run on any
// thread and only store into atomics; the rest runs on the message thread.

#include "ui/views/XYControlView.h"

#include <cstdint>

class FilterView : public XYControlView
{
public:
    FilterView();
    ~FilterView() override;

    // 0 low-pass, 1 high-pass, 2 band-pass, 3 notch; the caller then marks the view dirty.
    void setFilterType (int type) noexcept { filterType.store (type, std::memory_order_relaxed); }
    // Identical cascaded sections, 1 or 2.
    void setSectionCount (int count) noexcept { sectionCount.store (count, std::memory_order_relaxed); }

    void repaintIfDirty() override;
    void setParameterValue (float proportion, juce::RangedAudioParameter* parameter, const ParameterRangeInfo* range) override;
    void paint (juce::Graphics&) override;
    void resized() override;

    // The filled response of a filter with this cutoff (Hz) and resonance (dB) for the current
    // type and section count, one point per pixel column. Every point is finite: a level below
    // the drawn range (down to a zero magnitude) is drawn at `floorDecibels`.
    juce::Path makeResponsePath (float cutoff, float resonance) const;

    // The y of a level in dB, from the middle line (0 dB) to the top and bottom edges (+-range).
    float levelToY (float decibels, float height) const noexcept;

    static juce::String labelText (float cutoff, float resonance);

    std::atomic<int> filterType { 0 };
    std::atomic<int> sectionCount { 1 };
    float minFrequency = 12.0f;
    uint64_t octaveCount = 11;
    float decibelRange = 24.0f;
    juce::Label* label = nullptr;
    juce::Path responsePath;
    juce::Path livePath;
    // The engine's live values start at 0 (a cutoff of about 8 Hz, which it never publishes): the
    // live response is drawn only once a live value other than that has been seen.
    bool liveValuesPublished = false;

    static constexpr double maxFrequency = 21940.29850746269;

private:
    void updateLabel (float cutoff, float resonance);
    float floorDecibels() const noexcept { return -2.0f * decibelRange; }

    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (FilterView)
};
