/*
 * Thin helpers that let views edit host parameters, each skipping a null parameter or history.
 * Gestures bracket a drag, and each assigned value is clamped, skipped when already held and
 * otherwise passed to ParameterEdit::apply with the state's history.
 */
#include "ui/views/ParameterEdits.h"

#include "processor/EditHistory.h"
#include "processor/ParameterEdit.h"

#include <cfloat>
#include <cmath>

namespace ParameterEdits
{
bool nearlyEqual (float a, float b) noexcept
{
    // The absolute test covers values at or next to zero, where the relative bound shrinks to
    // nothing. Otherwise floats one step apart pass: near 1000 they differ by 6.1e-5, under
    // 1.19e-7 × 1000 = 1.19e-4.
    const float difference = std::abs (a - b);
    return difference <= FLT_MIN || difference <= FLT_EPSILON * std::max (std::abs (a), std::abs (b));
}

void beginTransaction (juce::AudioProcessorValueTreeState* state)
{
    if (auto* history = EditHistory::of (state))
        history->beginNewTransaction();
}

float plainValue (const juce::RangedAudioParameter* parameter)
{
    return parameter != nullptr ? parameter->convertFrom0to1 (parameter->getValue()) : 0.0f;
}

void assignPlainValue (juce::AudioProcessorValueTreeState* state, juce::RangedAudioParameter* parameter, float plain)
{
    if (parameter == nullptr || std::isnan (plain))
        return;

    const auto& range = parameter->getNormalisableRange();
    plain = juce::jlimit (range.start, range.end, plain);

    // Float parameters compare plain values and others compare normalised ones, so both sides of
    // the test are always in the same units.
    if (auto* floatParameter = dynamic_cast<juce::AudioParameterFloat*> (parameter))
    {
        if (nearlyEqual (floatParameter->get(), plain))
            return;
    }
    else if (nearlyEqual (parameter->getValue(), parameter->convertTo0to1 (plain)))
    {
        return;
    }

    ParameterEdit::apply (EditHistory::of (state), *parameter, parameter->convertTo0to1 (plain));
}

void beginGesture (juce::RangedAudioParameter* parameter)
{
    if (parameter != nullptr)
        parameter->beginChangeGesture();
}

void endGesture (juce::RangedAudioParameter* parameter)
{
    if (parameter != nullptr)
        parameter->endChangeGesture();
}
} // namespace ParameterEdits
