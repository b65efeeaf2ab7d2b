#pragma once

// One panel of the control editor: a parameter's name, its value as an editable number with its
// unit, "OK" and "Set to default value". A rate that the editor shows as a period is edited in
// milliseconds (4 Hz shows 250 ms); a note length shows as its text ("1/16"), a switch as its
// word ("On"); a control with a scale of its own shows and takes values on that scale. Numbers
// show with a point whatever the locale, so every text shown reads back.
//
// A number typed alone (or followed by the unit shown beside it) is in that unit and scale. Text
// that names another unit ("2 kHz", "0,5 s") or a choice ("Osc 2", "1/16") is read as it says,
// by the same reading of typed values that the host parameters give hosts (TypedValue).
//
// A confirmed value is one undo step and one complete host edit (gesture begun, value set,
// gesture ended), so hosts record typed values as they record knob turns. Text that reading
// refuses changes nothing and leaves the panel open. Message thread only.

#include "ui/editor/ControlEditorParameterDelegate.h"
#include "ui/editor/ControlEditorTarget.h"
#include "ui/graphics/PresetButtonLookAndFeel.h"

#include <memory>
#include <optional>

class Parameter;

class ControlEditorParameter : public juce::Component
{
public:
    ControlEditorParameter();
    ~ControlEditorParameter() override;

    // Shows the target's current value, name and unit, and focuses the value with all its text
    // selected.
    void setTarget (ControlEditorTarget target);

    // OK or Return: the typed value goes to the parameter (clamped to its range), then the
    // overlay closes. False, changing nothing, when the text is refused.
    bool commitValue();

    // The parameter's default (or the custom scale's) goes to the parameter; the overlay closes.
    void resetToDefault();

    // The unit the parameter's values are shown in ("ms", "Hz", "dB", "%"...).
    juce::String unitSuffix() const;

    void resized() override;

    ControlEditorParameterDelegate* delegate = nullptr;
    juce::AudioProcessorValueTreeState* parameterState = nullptr; // for the undo step
    juce::RangedAudioParameter* hostParameter = nullptr;
    Parameter* parameter = nullptr;
    bool hasCustomRange = false;
    float customDefault = 0.0f;
    juce::String customUnit;
    float rangeStart = 0.0f, rangeEnd = 0.0f;
    ControlEditorEntry::Converter inverseConverter = nullptr;
    ControlEditorEntry::Converter converter = nullptr;

    PresetButtonLookAndFeel lookAndFeel; // before the children that use it
    std::unique_ptr<juce::Label> nameLabel;
    std::unique_ptr<juce::TextEditor> valueEditor;
    std::unique_ptr<juce::Label> unitLabel;
    std::unique_ptr<juce::TextButton> okButton;
    std::unique_ptr<juce::TextButton> defaultButton;

private:
    // Whether the parameter is a rate edited as a period in milliseconds.
    bool editsPeriod() const;
    // The plain value a typed text stands for; none for text that is refused.
    std::optional<float> readTypedValue (const juce::String& text) const;
    void setPlainValue (float plain);
    void close();

    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (ControlEditorParameter)
};
