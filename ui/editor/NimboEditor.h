#pragma once

// The instrument's own editor: the keyboard-strip window built from the product's design, then
// the touches the design cannot express: waveform icons instead of titles on the oscillator mix,
// titles hidden or shown, destination lists without arrows, square switch faces, the options of
// the two meters, and the filter pad drawing the filter type and the double filter, which it
// keeps following.
//
// Threads. The filter type and the double filter may change on any thread, the audio thread
// included (automation in VST3 hosts): the editor then only stores the pad's filter type or
// section count (atomics) and marks the pad dirty; the pad repaints when its block refreshes on
// the editor's timer. It listens to the two through a member of its own, registered once the
// editor is complete and removed before it is taken down.

#include "processor/NimboProcessor.h"
#include "ui/editor/InstrumentEditor.h"

class FilterView;

class NimboEditor : public InstrumentEditor
{
public:
    explicit NimboEditor (NimboProcessor& processor);
    ~NimboEditor() override;

    // Any thread: the rule inputs, then the filter pad's type or section count.
    void parameterChanged (const juce::String& parameterId, float value) override;

    // The pad's filter type for a FilterType value: 1, 2 or 3 as they are, anything else 0.
    static int filterTypeFor (float value) noexcept;
    // The pad's section count for a DoubleFilter value: 2 when on, else 1.
    static int sectionCountFor (float value) noexcept;

private:
    struct FilterSettingsListener : juce::AudioProcessorValueTreeState::Listener
    {
        explicit FilterSettingsListener (NimboEditor& e) : editor (e) {}
        void parameterChanged (const juce::String& id, float value) override { editor.showFilterSetting (id, value); }
        NimboEditor& editor;
    };

    void customise();
    void showFilterSetting (const juce::String& parameterId, float value);
    float currentValue (int index) const;
    juce::String parameterId (int index) const;
    template <typename Container>
    Container* container (int index) const;

    FilterView* filterView = nullptr; // the pad's; set before the listener is registered
    FilterSettingsListener filterSettingsListener { *this };

    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (NimboEditor)
};
