#pragma once

// A composite panel (container type 23): three faders, three knobs, a scale selector and an
// on/off switch over the same few parameters, of which an owner shows a chosen subset stacked from
// top to bottom with weighted heights (the layout entries), each row with its own range, unit and
// control-editor settings (the settings map, under "Volume"). The panel binds every parameter
// itself: a change maps the value into its row's range and writes it, with the unit, as the
// row's value text, and may dim another row while the parameter is 0. Every control starts
// hidden; without layout entries and settings the panel shows nothing and its right click sends
// nothing.
//
// The listener (any thread) only stores the latest value of each parameter with a pending flag
// (atomics); refresh() applies them on the message thread.

#include "ui/controls/KnobContainer.h"
#include "ui/controls/OnOffContainer.h"
#include "ui/controls/RadioContainer.h"
#include "ui/controls/SliderContainer.h"

#include <atomic>
#include <map>
#include <memory>
#include <string>
#include <vector>

// How one row maps and names its parameter.
struct OstrelControlRange
{
    float defaultValue = 0.0f;
    float minimum = 0.0f;
    float maximum = 1.0f;
    juce::String unit;
    ControlEditorEntry::Converter converter = nullptr;        // value to shown value, in place
    ControlEditorEntry::Converter inverseConverter = nullptr; // handed on to the control editor
    int dimTarget = -1; // the layout entry dimmed while this row's parameter is 0; -1 for none
};

struct OstrelControlSetting
{
    std::string name;
    OstrelControlRange* range = nullptr;
};

// One row: one of the panel's own controls and its share of the height.
struct OstrelLayoutEntry
{
    UIContainer* control = nullptr;
    int weight = 1;
};

class OstrelContainer : public UIContainer, public juce::AudioProcessorValueTreeState::Listener
{
public:
    using Settings = std::map<std::string, std::vector<OstrelControlSetting*>>;

    // At least three parameters; the panel's own is the first.
    OstrelContainer (std::vector<Parameter*> parameters, std::string title);
    ~OstrelContainer() override;

    // A right press opens the control editor for the row under the pointer, with its settings.
    void mouseDown (const juce::MouseEvent& e) override;
    // Lays the rows out (they may change at any time); draws nothing itself.
    void paint (juce::Graphics& g) override;
    void resized() override {}
    void attach (juce::AudioProcessorValueTreeState& state) override;
    void setAccentColour (juce::Colour colour) override;
    void refresh() override;

    void parameterChanged (const juce::String& parameterID, float newValue) override;

    // The row at height y (0 .. number of entries; the count when below the last row).
    int rowAt (float y) const;

    // Formats a row's value text: one decimal, then the unit ("-6.0 dB").
    static juce::String valueText (float value, const juce::String& unit);

    Settings* settings = nullptr;
    juce::AudioProcessorValueTreeState* parameterState = nullptr;
    std::string settingsKey { "Volume" };
    std::unique_ptr<SliderContainer> sliders[3];
    std::unique_ptr<KnobContainer> knobs[3];
    std::unique_ptr<RadioContainer> scaleSelector;
    std::unique_ptr<OnOffContainer> onOffSwitch;
    std::vector<UIContainer*> children;
    std::vector<std::unique_ptr<OstrelLayoutEntry>> layoutEntries;
    std::vector<Parameter*> parameters;
    std::vector<juce::RangedAudioParameter*> hostParameters;

private:
    struct PendingValue
    {
        std::atomic<float> value { 0.0f };
        std::atomic<bool> pending { false };
    };

    const OstrelControlSetting* settingAt (std::size_t position) const;
    void apply (std::size_t position, float value);

    std::vector<juce::String> parameterIds;
    std::unique_ptr<PendingValue[]> pendingValues;

    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (OstrelContainer)
};
