/*
 * Builds a parameter from a list of note fractions. Its range is 0..count - 1, so a plain value is
 * a position in the list; in value-list mode each position also carries its bar length as a value.
 * specFor and defaultPosition prepare the arguments for the base Parameter, and getText and
 * fractionValue map a value back to a fraction through listIndexFor.
 */
#include "engine/parameters/SyncRateParameter.h"

#include <algorithm>

SyncRateSpec::SyncRateSpec (std::vector<NoteFraction> list, bool reverse, std::initializer_list<int32_t> flags)
    : base (0.0f, 0.0f, unitInteger, flags, 1.0f), fractions (std::move (list))
{
    // Reversing before the values are built keeps values and fractions in the same order.
    if (reverse)
        std::reverse (fractions.begin(), fractions.end());

    // Five fractions give the range 0..4; an empty list gives a maximum of -1.
    base.maximum = (float) fractions.size() - 1.0f;
    for (const auto& f : fractions)
        base.values.push_back ((float) f.numerator / (float) f.denominator);
}

ParameterSpec SyncRateParameter::specFor (const SyncRateSpec& s)
{
    ParameterSpec source = s.base;
    source.unit = unitInteger;
    // Index mode drops the value list and makes the parameter discrete; the constructor also
    // passes roundToInteger as true for this mode.
    if (s.mode == SyncRateSpec::indexMode)
    {
        source.values.clear();
        source.flags |= flagDiscrete;
    }
    return source;
}

float SyncRateParameter::defaultPosition (const SyncRateSpec& s, NoteFraction defaultFraction)
{
    const auto it = std::find (s.fractions.begin(), s.fractions.end(), defaultFraction);
    // The first equal fraction wins, and a default that is not in the list falls back to position
    // 0.
    return it == s.fractions.end() ? 0.0f : (float) (it - s.fractions.begin());
}

SyncRateParameter::SyncRateParameter (int32_t i, std::string identifier, const SyncRateSpec& s,
                                      NoteFraction defaultFraction, int32_t liveCount)
    : Parameter (i, std::move (identifier), specFor (s), defaultPosition (s, defaultFraction), liveCount,
                 s.mode == SyncRateSpec::indexMode),
      fractions (s.fractions)
{
}

std::string SyncRateParameter::getText (float v) const
{
    if (fractions.empty())
        return "Off";

    const auto& f = fractions[(std::size_t) listIndexFor (v, fractions.size())];
    // A zero numerator reads "Off", whatever its denominator.
    if (f.numerator == 0)
        return "Off";
    if (f.denominator == 1)
        return f.numerator == 1 ? "1bar" : std::to_string (f.numerator) + "bars";
    return std::to_string (f.numerator) + "/" + std::to_string (f.denominator);
}

float SyncRateParameter::fractionValue (float v) const
{
    if (fractions.empty())
        return 0.0f;
    const auto& f = fractions[(std::size_t) listIndexFor (v, fractions.size())];
    // For example, 3/16 gives 0.1875 bars.
    return (float) f.numerator / (float) f.denominator;
}
