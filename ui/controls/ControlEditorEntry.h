#pragma once

// One parameter as the control editor shows it: its name and descriptor, and, for controls that
// edit a parameter through a scale of their own, the range, unit and conversions to show instead
// of the parameter's. Copyable; the strings are shared by reference count.

#include <juce_core/juce_core.h>

#include <utility>

class Parameter;

struct ControlEditorEntry
{
    // Rewrites *value in place between the parameter's value and the shown one.
    using Converter = void (*) (float rangeStart, float rangeEnd, float* value, int mode);

    ControlEditorEntry (juce::String entryName, Parameter* entryParameter)
        : name (std::move (entryName)), parameter (entryParameter)
    {
    }

    ControlEditorEntry (juce::String entryName, Parameter* entryParameter, float defaultValue, juce::String unitText,
                        float start, float end, Converter inverse, Converter forward)
        : name (std::move (entryName)), parameter (entryParameter), hasCustomRange (true), customDefault (defaultValue),
          unit (std::move (unitText)), rangeStart (start), rangeEnd (end), inverseConverter (inverse), converter (forward)
    {
    }

    juce::String name;
    Parameter* parameter = nullptr; // null for a display value
    bool hasCustomRange = false;
    float customDefault = 0.0f;
    juce::String unit;
    float rangeStart = 0.0f;
    float rangeEnd = 0.0f;
    Converter inverseConverter = nullptr; // typed text to value
    Converter converter = nullptr;        // value to shown text
};
