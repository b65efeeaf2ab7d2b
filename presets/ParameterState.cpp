#include "presets/ParameterState.h"

#include <algorithm>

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
