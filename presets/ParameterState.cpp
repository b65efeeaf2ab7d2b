#include "presets/ParameterState.h"

#include "presets/DecimalText.h"

#include <algorithm>
#include <cmath>
#include <set>

namespace
{
const juce::Identifier idProperty ("id");
const juce::Identifier valueProperty ("value");

// A state value: a finite number, written as a number or as text.
bool readFiniteNumber (const juce::var& value, double& result)
{
    if (value.isString())
    {
        const auto read = DecimalText::read (value.toString());
        result = read.value;
        return read.wholeText && std::isfinite (result);
    }
    if (value.isInt() || value.isInt64() || value.isDouble() || value.isBool())
    {
        result = (double) value;
        return std::isfinite (result);
    }
    return false;
}
} // namespace

juce::ValueTree makeDefaultParameterState (const ParameterList& parameters)
{
    std::vector<const Parameter*> ordered (parameters.parameters.begin(), parameters.parameters.end());
    std::sort (ordered.begin(), ordered.end(), [] (const Parameter* a, const Parameter* b) {
        return juce::String (a->id).compare (juce::String (b->id)) < 0;
    });

    juce::ValueTree state ("Parameters");
    for (const auto* parameter : ordered)
    {
        juce::ValueTree child ("PARAM");
        child.setProperty ("id", juce::String (parameter->id), nullptr);
        child.setProperty ("value", (double) parameter->defaultValue, nullptr);
        state.appendChild (child, nullptr);
    }
    return state;
}

void sanitiseParameterState (juce::ValueTree& state, const ParameterList& parameters)
{
    std::set<const Parameter*> present;
    for (auto child : state)
    {
        const auto* p = parameters.findParameter (child.getProperty (idProperty).toString().toStdString());
        if (p == nullptr)
            continue;
        present.insert (p);
        // The number itself, so that no text of the state is read again by JUCE's reader.
        double v = 0.0;
        child.setProperty (valueProperty, readFiniteNumber (child.getProperty (valueProperty), v) ? v : (double) p->defaultValue, nullptr);
    }

    // A parameter the state lacks takes its default when the state is loaded. Written into the
    // state, so that the next save holds the value instead of a child without one.
    for (const auto* p : parameters.parameters)
    {
        if (present.count (p) > 0)
            continue;
        const juce::String id (p->id);
        juce::ValueTree child ("PARAM");
        child.setProperty (idProperty, id, nullptr);
        child.setProperty (valueProperty, (double) p->defaultValue, nullptr);
        state.appendChild (child, nullptr);
    }
}
