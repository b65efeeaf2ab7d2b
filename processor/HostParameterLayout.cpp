#include "processor/HostParameterLayout.h"

#include "processor/TypedValue.h"

#include <cmath>
#include <utility>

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
        if (const auto plain = TypedValue::read (parameter, text))
            return this->convertTo0to1 (this->getNormalisableRange().snapToLegalValue (*plain));
        const juce::AudioProcessorParameter& current = *this;
        return current.getValue();
    }

private:
    const Parameter& parameter;
};
} // namespace

std::unique_ptr<juce::RangedAudioParameter> createParameter (const Parameter& p)
{
    const juce::ParameterID id (juce::String (p.id), 1);
    const juce::String name (p.id);
    const Parameter* parameter = &p;

    switch (p.unit)
    {
        case unitInteger:
            return std::make_unique<TypedTextParameter<juce::AudioParameterInt>> (
                p, id, name, (int) p.minimum, (int) p.maximum, (int) p.defaultValue,
                juce::AudioParameterIntAttributes().withStringFromValueFunction ([parameter] (int value, int) {
                    if (parameter->textFunction != nullptr)
                        return juce::String::fromUTF8 (parameter->textFunction (value).c_str());
                    return textFor (*parameter, (float) value);
                }));

        case unitOnOff:
            return std::make_unique<TypedTextParameter<juce::AudioParameterBool>> (p, id, name, p.defaultValue != 0.0f);

        default:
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
