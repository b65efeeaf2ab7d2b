#include "processor/HostParameterLayout.h"

#include "presets/DecimalText.h"

#include <cmath>

namespace HostParameterLayout
{
namespace
{
float quantise (float normalised)
{
    return std::round (normalised * 1000.0f) / 1000.0f;
}

juce::NormalisableRange<float> rangeFor (const Parameter& p)
{
    if (p.toPlain == nullptr || p.toNormalised == nullptr)
        return { p.minimum, p.maximum };

    // Curve functions and bounds by value: the host parameter never reaches back into the engine.
    const CurveFunction toPlain = p.toPlain;
    const CurveFunction toNormalised = p.toNormalised;
    const float minimum = p.minimum, maximum = p.maximum;

    return { minimum, maximum,
             [=] (float, float, float normalised) { return ParameterCurves::toPlain (toPlain, minimum, maximum, quantise (normalised)); },
             [=] (float, float, float plain) { return quantise (ParameterCurves::toNormalised (toNormalised, minimum, maximum, plain)); } };
}

juce::String textFor (const Parameter& p, float value)
{
    return juce::String::fromUTF8 (p.getText (value).c_str());
}
} // namespace

float valueForText (const Parameter& p, const juce::String& typed)
{
    const auto text = typed.trim();

    // Choices, lists and sync rates: the value whose text matches.
    if (! p.labels.empty() || p.textFunction != nullptr || ! p.values.empty() || p.unit == unitInteger || p.unit == unitOnOff)
        for (int i = (int) std::ceil (p.minimum); i <= (int) std::floor (p.maximum); ++i)
            if (textFor (p, (float) i).equalsIgnoreCase (text))
                return (float) i;

    if (p.unit == unitOnOff)
        return text.getIntValue() != 0 || text.equalsIgnoreCase ("on") ? 1.0f : 0.0f;

    const float number = (float) DecimalText::read (text.retainCharacters ("+-.0123456789eE")).value;
    const bool milliseconds = text.endsWithIgnoreCase ("ms");
    const bool seconds = text.endsWithIgnoreCase ("s") && ! milliseconds;
    // Frequencies are shown in hertz, but people type kilohertz too.
    const float hertz = text.endsWithIgnoreCase ("khz") ? number * 1000.0f : number;

    switch (p.unit)
    {
        case unitMilliseconds: return juce::jlimit (p.minimum, p.maximum, seconds ? number * 1000.0f : number);
        case unitSeconds: return juce::jlimit (p.minimum, p.maximum, milliseconds ? number / 1000.0f : number);
        case unitHertz: return juce::jlimit (p.minimum, p.maximum, hertz);
        case unitRate:
            if ((p.flags & flagRateInHertz) != 0 || text.endsWithIgnoreCase ("hz"))
                return juce::jlimit (p.minimum, p.maximum, hertz);
            // Rates are shown as periods.
            if (number <= 0.0f)
                return p.maximum;
            return juce::jlimit (p.minimum, p.maximum, 1000.0f / (seconds ? number * 1000.0f : number));
        default: return juce::jlimit (p.minimum, p.maximum, number);
    }
}

std::unique_ptr<juce::RangedAudioParameter> createParameter (const Parameter& p)
{
    const juce::ParameterID id (juce::String (p.id), 1);
    const juce::String name (p.id);
    const Parameter* parameter = &p;

    switch (p.unit)
    {
        case unitInteger:
            return std::make_unique<juce::AudioParameterInt> (
                id, name, (int) p.minimum, (int) p.maximum, (int) p.defaultValue,
                juce::AudioParameterIntAttributes()
                    .withStringFromValueFunction ([parameter] (int value, int) {
                        if (parameter->textFunction != nullptr)
                            return juce::String::fromUTF8 (parameter->textFunction (value).c_str());
                        return textFor (*parameter, (float) value);
                    })
                    .withValueFromStringFunction ([parameter] (const juce::String& text) {
                        return (int) std::lround (valueForText (*parameter, text));
                    }));

        case unitOnOff:
            return std::make_unique<juce::AudioParameterBool> (id, name, p.defaultValue != 0.0f);

        default:
            return std::make_unique<juce::AudioParameterFloat> (
                id, name, rangeFor (p), p.defaultValue,
                juce::AudioParameterFloatAttributes()
                    .withStringFromValueFunction ([parameter] (float value, int) { return textFor (*parameter, value); })
                    .withValueFromStringFunction ([parameter] (const juce::String& text) { return valueForText (*parameter, text); }));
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
