#pragma once

// Two filters in series, a low-pass (the first) and a high-pass (the second), drawn as one
// combined magnitude curve over eleven octaves from 12 Hz and +-24 dB. Each filter that is on has
// a round handle: horizontally its cutoff on the note scale, vertically its resonance in dB. A
// second, darker curve shows the engine's live (modulated) values; a two-line label per filter
// shows the values of the curve built last; an "LP" and an "HP" switch turn the filters on and off
// (for filters that have an on/off parameter).
//
// The owning control hands over the host parameters, the state, the enabled flags, the live
// values and the handle colours; its parameter listener calls applyParameterValue (any thread: it
// only stores into atomics) and its refresh calls refresh() on the message thread. It also
// attaches, refreshes, dims and colours the two switches. The view owns the range records it makes
// for its parameters.

#include "engine/parameters/Parameter.h"
#include "ui/controls/OnOffContainer.h"
#include "ui/views/FilterParameterSet.h"
#include "ui/views/ParameterRangeInfo.h"
#include "ui/views/HostGesture.h"
#include "ui/views/UIView.h"

#include <juce_audio_processors/juce_audio_processors.h>

#include <array>
#include <atomic>
#include <memory>

class DoubleFilterView : public UIView
{
public:
    // Indices into ranges, hostParameters and descriptors.
    enum Slot
    {
        firstFrequency = 0,
        firstResonance,
        firstGain,
        firstState,
        secondFrequency,
        secondResonance,
        secondGain,
        secondState,
        slotCount
    };

    DoubleFilterView (const FilterParameterSet& first, const FilterParameterSet& second);
    ~DoubleFilterView() override = default;

    // In the order of the slots; a slot whose descriptor is null stays null.
    void setHostParameters (juce::RangedAudioParameter* frequency1, juce::RangedAudioParameter* resonance1,
                            juce::RangedAudioParameter* gain1, juce::RangedAudioParameter* state1,
                            juce::RangedAudioParameter* frequency2, juce::RangedAudioParameter* resonance2,
                            juce::RangedAudioParameter* gain2, juce::RangedAudioParameter* state2);
    void setValueTreeState (juce::AudioProcessorValueTreeState* s) noexcept { state = s; }
    void setEnabled (bool first, bool second) noexcept;
    // Live frequencies are note numbers, resonances and gains decibels; any may be null.
    void setLiveValues (const std::atomic<float>* frequency1, const std::atomic<float>* resonance1,
                        const std::atomic<float>* gain1, const std::atomic<float>* frequency2,
                        const std::atomic<float>* resonance2, const std::atomic<float>* gain2) noexcept;
    void setHandleColours (juce::Colour first, juce::Colour second) noexcept;
    void markDirty() noexcept { dirty.store (true, std::memory_order_release); }

    // Any thread: a frequency or resonance moves its handle, a state switches its filter.
    void applyParameterValue (const juce::String& parameterID, float plainValue);
    // Message thread: rebuilds the curves when a live value moved and repaints when dirty.
    void refresh();

    virtual void setParameterFromPosition (float proportion, juce::RangedAudioParameter* parameter, const ParameterRangeInfo* range);
    // (plain - start) / (end - start), not clamped.
    virtual void toProportion (float plainValue, std::atomic<float>* proportion, const ParameterRangeInfo* range);

    // Pixel column of a frequency and pixel row of a level in dB, for a view of this size.
    float frequencyToX (float frequency, float width) const noexcept;
    float decibelsToY (float decibels, float height) const noexcept;

    // The combined response of the two filters (each counted only while it is on), as a closed
    // area under the curve; also writes both labels.
    juce::Path makeDoubleResponsePath (float f1, float r1, float g1, float f2, float r2, float g2);

    void paint (juce::Graphics&) override;
    void resized() override;
    void mouseMove (const juce::MouseEvent&) override;
    void mouseEnter (const juce::MouseEvent&) override;
    void mouseExit (const juce::MouseEvent&) override;
    void mouseDown (const juce::MouseEvent&) override;
    void mouseDrag (const juce::MouseEvent&) override;
    void mouseUp (const juce::MouseEvent&) override;

    // A pixel point written by the listener thread and read by the message thread.
    struct HandlePoint
    {
        std::atomic<int> x { 0 }, y { 0 };
        juce::Point<int> get() const noexcept { return { x.load (std::memory_order_relaxed), y.load (std::memory_order_relaxed) }; }
        void set (juce::Point<int> p) noexcept { x.store (p.x, std::memory_order_relaxed); y.store (p.y, std::memory_order_relaxed); }
    };

    std::array<const ParameterRangeInfo*, slotCount> ranges {};
    std::array<juce::RangedAudioParameter*, slotCount> hostParameters {};
    juce::AudioProcessorValueTreeState* state = nullptr;
    std::array<Parameter*, slotCount> descriptors {};
    std::atomic<float> firstX { 0.0f }, firstY { 0.0f };
    std::atomic<bool> firstEnabled { false };
    std::atomic<float> secondX { 0.0f }, secondY { 0.0f };
    std::atomic<bool> secondEnabled { false };
    float minFrequency = 12.0f;
    juce::uint64 octaveCount = 11;
    float decibelRange = 24.0f;
    std::atomic<bool> dirty { false };
    std::unique_ptr<OnOffContainer> lowPassSwitch;
    juce::Label firstLabel;
    std::unique_ptr<OnOffContainer> highPassSwitch;
    juce::Label secondLabel;
    bool dragging = false, draggingFirst = false;
    HandlePoint firstHandle, secondHandle;
    juce::Path responsePath, firstHandlePath, secondHandlePath, livePath;
    std::array<const std::atomic<float>*, 6> liveValues {};
    std::array<float, 6> lastLiveValues {};
    bool mouseOver = false;
    juce::Point<int> mousePosition;
    bool hoverFirst = true;
    juce::Colour firstColour { 0x00000000 }, secondColour { 0x00000000 };
    int firstType = 0, secondType = 1;

    // Highest frequency drawn: just below the Nyquist frequency of the 44.1 kHz curve.
    static constexpr double maxFrequency = 21940.29850746269;

private:
    void updateFilterLabel (bool first, float frequency, float resonance);
    void updateHandlePoints();
    void dragHandle (const juce::MouseEvent&);

    std::array<std::unique_ptr<ParameterRangeInfo>, slotCount> ownedRanges;
    // The view's size for the listener thread, which must not read the component's bounds.
    std::atomic<int> width { 0 }, height { 0 };
    HostGesture gesture;

    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (DoubleFilterView)
};
