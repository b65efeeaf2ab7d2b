#pragma once

// Two filters in one display (container type 12): a low-pass (the first set) and a high-pass (the
// second), each with frequency and resonance, optionally a gain and an on/off switch. The display
// draws their combined response, drags each filter's handle and holds an "LP" and an "HP" switch
// for the sets that have an on/off parameter; the block binds, colours, dims and refreshes them.
//
// The listener (any thread) only hands values to the display's atomics; refresh() follows the
// live values and repaints on the message thread. A filter without an on/off parameter is on.

#include "ui/views/DoubleFilterView.h"
#include "ui/views/FilterParameterSet.h"

#include <memory>

class DoubleFilterContainer : public UIContainer, public juce::AudioProcessorValueTreeState::Listener
{
public:
    DoubleFilterContainer (FilterParameterSet first, FilterParameterSet second, std::string title);
    ~DoubleFilterContainer() override;

    // A right press opens the control editor for the high-pass frequency, then the low-pass one.
    void mouseDown (const juce::MouseEvent& e) override;
    void resized() override;
    void attach (juce::AudioProcessorValueTreeState& state) override;
    // The display and the low-pass switch take a lighter shade, the high-pass switch a darker one.
    void setAccentColour (juce::Colour colour) override;
    void setDimmed (bool shouldBeDimmed) override;
    void refresh() override;

    void parameterChanged (const juce::String& parameterID, float newValue) override;

    // Each of red, green and blue taken 5/6 of the way to black, or to white.
    static juce::Colour darkShade (juce::Colour colour);
    static juce::Colour lightShade (juce::Colour colour);

    std::unique_ptr<DoubleFilterView> view;
    juce::Colour darkAccent, lightAccent;

private:
    void applyColours();
    // The view's switches that exist, low-pass first.
    std::vector<OnOffContainer*> switches() const;

    juce::AudioProcessorValueTreeState* parameterState = nullptr;

    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (DoubleFilterContainer)
};
