/*
 * Builds the host's parameters from the engine's list, one per entry and in list order.
 * createParameter picks an integer, on/off or float host parameter by the parameter's unit and
 * wraps it in TypedTextParameter, so text a host hands back goes through TypedValue::read and then
 * hostValueFor. A parameter with both curve functions gets a range whose conversions run through
 * ParameterCurves and land on a 0.001 grid of host values. hostValueFor then picks, of the grid
 * values around a plain value, one whose text reads as that value's text.
 */
#include "processor/HostParameterLayout.h"

#include "processor/TypedValue.h"

#include <cmath>
#include <utility>

namespace HostParameterLayout
{
namespace
{
// A curved parameter's host values: steps of 0.001.
float quantise (float normalised)
{
    // For example 0.12345 becomes round(123.45) / 1000 = 0.123.
    return std::round (normalised * 1000.0f) / 1000.0f;
}

bool isCurved (const Parameter& p)
{
    // Both functions are needed: a parameter with only one of them gets a plain linear range.
    return p.toPlain != nullptr && p.toNormalised != nullptr;
}

juce::NormalisableRange<float> rangeFor (const Parameter& p)
{
    if (! isCurved (p))
        return { p.minimum, p.maximum };

    // Curve functions and bounds by value: the host parameter never reaches back into the engine.
    const CurveFunction toPlain = p.toPlain;
    const CurveFunction toNormalised = p.toNormalised;
    const float minimum = p.minimum, maximum = p.maximum;

    // Both directions quantise, the normalised value before it becomes plain and the result after
    // it becomes normalised, so every host value stays on the grid. The unused arguments are the
    // range start and end that JUCE passes in; the captured bounds are used instead.
    return { minimum, maximum,
             [=] (float, float, float normalised) { return ParameterCurves::toPlain (toPlain, minimum, maximum, quantise (normalised)); },
             [=] (float, float, float plain) { return quantise (ParameterCurves::toNormalised (toNormalised, minimum, maximum, plain)); } };
}

juce::String textFor (const Parameter& p, float value)
{
    return juce::String::fromUTF8 (p.getText (value).c_str());
}

// A host parameter that reads typed text as the control editor does. Hosts apply whatever value
// comes back (VST3 and AAX have no way to refuse a text), so text that is refused gives the value
// the parameter has: nothing changes.
template <typename HostParameter>
class TypedTextParameter final : public HostParameter
{
public:
    template <typename... Arguments>
    explicit TypedTextParameter (const Parameter& engineParameter, Arguments&&... arguments)
        : HostParameter (std::forward<Arguments> (arguments)...), parameter (engineParameter)
    {
    }

    float getValueForText (const juce::String& text) const override
    {
        // Text that TypedValue refuses falls through to the value the parameter already holds.
        if (const auto plain = TypedValue::read (parameter, text))
            return hostValueFor (*this, parameter, *plain);
        // Reached through the AudioProcessorParameter interface, where getValue is public.
        const juce::AudioProcessorParameter& current = *this;
        return current.getValue();
    }

private:
    // Held by reference, so the engine Parameter must outlive this host parameter.
    const Parameter& parameter;
};
} // namespace

float hostValueFor (const juce::RangedAudioParameter& host, const Parameter& p, float plain)
{
    // Clamps the plain value into the range before converting, so text for an out-of-range value
    // lands on an end.
    plain = host.getNormalisableRange().snapToLegalValue (plain);
    const float nearest = host.convertTo0to1 (plain);
    if (! isCurved (p))
        return nearest;

    // Only a curved parameter needs the text check; a linear one takes the nearest host value at
    // once.
    const auto text = textFor (p, plain);
    if (host.getText (nearest, 0) == text)
        return nearest;
    const float exact = ParameterCurves::toNormalised (p.toNormalised, p.minimum, p.maximum, plain);
    // The neighbour is on the side of the exact position. For example, if the exact value is
    // 0.4567 and the nearest is 0.457, the one checked is 0.456. jlimit keeps it within 0..1, so
    // at an end it can equal the nearest.
    const float other = quantise (juce::jlimit (0.0f, 1.0f, exact < nearest ? nearest - 0.001f : nearest + 0.001f));
    return host.getText (other, 0) == text ? other : nearest;
}

std::unique_ptr<juce::RangedAudioParameter> createParameter (const Parameter& p)
{
    const juce::ParameterID id (juce::String (p.id), 1);
    const juce::String name (p.id);
    // The text lambda captures this pointer, so it too relies on the engine Parameter outliving
    // the host parameter.
    const Parameter* parameter = &p;

    switch (p.unit)
    {
        case unitInteger:
            // The bounds and default are cast to int, which truncates any fraction. The value text
            // prefers the parameter's own integer text function and falls back to its general
            // text.
            return std::make_unique<TypedTextParameter<juce::AudioParameterInt>> (
                p, id, name, (int) p.minimum, (int) p.maximum, (int) p.defaultValue,
                juce::AudioParameterIntAttributes().withStringFromValueFunction ([parameter] (int value, int) {
                    if (parameter->textFunction != nullptr)
                        return juce::String::fromUTF8 (parameter->textFunction (value).c_str());
                    return textFor (*parameter, (float) value);
                }));

        case unitOnOff:
            // Any nonzero default means on.
            return std::make_unique<TypedTextParameter<juce::AudioParameterBool>> (p, id, name, p.defaultValue != 0.0f);

        default:
            // Every other unit becomes a float parameter whose range comes from rangeFor, curved
            // or linear.
            return std::make_unique<TypedTextParameter<juce::AudioParameterFloat>> (
                p, id, name, rangeFor (p), p.defaultValue,
                juce::AudioParameterFloatAttributes().withStringFromValueFunction (
                    [parameter] (float value, int) { return textFor (*parameter, value); }));
    }
}

juce::AudioProcessorValueTreeState::ParameterLayout build (const ParameterList& list)
{
    juce::AudioProcessorValueTreeState::ParameterLayout layout;
    for (const auto* p : list.parameters)
        layout.add (createParameter (*p));
    return layout;
}
} // namespace HostParameterLayout
