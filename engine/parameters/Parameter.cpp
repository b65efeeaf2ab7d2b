/*
 * Implements a parameter's construction, its value text and its mapping between plain and
 * normalised values. Every constructor leads to the full one, which copies the spec, records
 * whether values round to integers and gives continuous parameters a LinearSmoother. getText draws
 * its text from labels, then a text function, then a value list, and only then from the unit.
 */
#include "engine/parameters/Parameter.h"

#include "engine/parameters/NumberText.h"

#include <algorithm>
#include <cmath>

namespace
{
int32_t orFlags (std::initializer_list<int32_t> flags)
{
    int32_t result = 0;
    for (auto f : flags)
        result |= f;
    return result;
}

ParameterSpec integerSpec (float minimum, float maximum, std::initializer_list<int32_t> flags, float scale)
{
    return ParameterSpec (minimum, maximum, unitInteger, flags, scale);
}
} // namespace

int roundToIndex (float value)
{
    if (! std::isfinite (value))
        return 0;
    // Non-finite input gives 0; clamping to ±1e9 keeps lround's result inside an int. Halves round
    // away from zero: 2.5 gives 3.
    return (int) std::lround (std::clamp (value, -1.0e9f, 1.0e9f));
}

ParameterSpec::ParameterSpec (float mn, float mx, int32_t u, std::initializer_list<int32_t> f, float s)
    : minimum (mn), maximum (mx), unit (u), flags (orFlags (f)), scale (s)
{
}

Parameter::Parameter (int32_t i, std::string identifier, float mn, float mx, float def,
                      std::initializer_list<int32_t> f, float s)
    : Parameter (i, std::move (identifier), integerSpec (mn, mx, f, s), def, 0, true)
{
}

Parameter::Parameter (int32_t i, std::string identifier, const ParameterSpec& source, float def, int32_t liveCount)
    : Parameter (i, std::move (identifier), source, def, liveCount, source.unit == unitInteger && source.values.empty())
{
}

Parameter::Parameter (int32_t i, std::string identifier, const ParameterSpec& source, float def,
                      int32_t liveCount, bool roundToInteger)
    : ParameterBase (i, std::move (identifier), liveCount),
      minimum (source.minimum),
      maximum (source.maximum),
      defaultValue (def),
      unit (source.unit),
      flags (source.flags),
      scale (source.scale),
      values (source.values),
      labels (source.labels),
      destinations (source.destinations),
      toPlain (source.toPlain),
      toNormalised (source.toNormalised),
      textFunction (source.textFunction),
      value (std::make_unique<ParameterValue>())
{
    value->roundToInteger = roundToInteger;
    // Discrete parameters get no smoother.
    if (! isDiscrete())
        value->smoother = std::make_unique<LinearSmoother>();
}

int Parameter::listIndexFor (float v, std::size_t listSize) const
{
    // Out-of-range indices would read past the list; they are kept inside it instead.
    return std::clamp (roundToIndex (v), 0, (int) listSize - 1);
}

std::string Parameter::formatNumber (float x, int decimals) const
{
    // Ranges inside ±1 always show two decimals, whatever decimals asks for.
    if (std::fabs (maximum) < 1.0f && std::fabs (minimum) < 1.0f)
    {
        // Values that never reach 1 drop the leading zero: 0.50 -> .50, -0.25 -> -.25.
        auto text = NumberText::fixed (x, 2);
        const std::size_t digit = text[0] == '-' ? 1 : 0;
        text.erase (digit, 1);
        return text;
    }
    return NumberText::fixed (x, decimals);
}

std::string Parameter::formatTime (float milliseconds) const
{
    // Seconds from what shows as a second on, decided on the digits shown: 999.7 ms shows as
    // "1.0s", never as "1000ms", which would read back as a second and then show as "1.0s".
    if (std::round (milliseconds) >= 1000.0f)
        return formatNumber (milliseconds / 1000.0f, 1) + "s";
    return formatNumber (milliseconds, 0) + "ms";
}

std::string Parameter::getText (float v) const
{
    if (! labels.empty())
        return labels[(std::size_t) listIndexFor (v, labels.size())];

    if (textFunction != nullptr)
        return textFunction (roundToIndex (v));

    if (! values.empty())
    {
        const float entry = values[(std::size_t) listIndexFor (v, values.size())];
        auto text = NumberText::fixed (entry, 6);
        const auto point = text.find ('.');
        const auto lastDigit = text.find_last_not_of ('0');
        // k counts the digits up to the last non-zero one after the point: 0.125 gives "0.125000",
        // so k = 3 and the text is "0.125"; 2 gives "2.000000", whose last non-zero is the point
        // itself, so k = 0 and the text is "2".
        const int k = (point == std::string::npos || lastDigit <= point) ? 0 : (int) (lastDigit - point);
        return NumberText::fixed (entry, k);
    }

    switch (unit)
    {
        case unitInteger: return formatNumber (v, 0);
        // Only a value that rounds to 1 reads "On".
        case unitOnOff: return roundToIndex (v) == 1 ? "On" : "Off";
        case unitPercent: return formatNumber (v, 0) + "%";
        case unitSeconds: return formatNumber (v, 1) + "s";
        case unitMilliseconds: return formatTime (v);
        case unitDegrees: return formatNumber (v, 0) + "\xC2\xB0";
        case unitRate:
        {
            if ((flags & flagRateInHertz) != 0)
                return formatNumber (v, 2) + "Hz";
            // Without flagRateInHertz, a rate shows as its period: 4 gives 250 ms, and 0.5 gives
            // 2000 ms, shown as "2.0s".
            return formatTime ((float) (1.0 / (double) v * 1000.0));
        }
        // Magnitudes of 10 Hz and above show whole hertz; smaller ones show one decimal.
        case unitHertz: return formatNumber (v, (v >= 10.0f || v <= -10.0f) ? 0 : 1) + "Hz";
        case unitDecibels: return formatNumber (v, 0) + "dB";
        default: return formatNumber (v, 1);
    }
}

float Parameter::nearestValueIndex (float x, float hint) const
{
    if (values.empty())
        return 0.0f;

    // An exact hit at the clamped hint returns at once, without a scan.
    const auto h = (std::size_t) std::clamp (roundToIndex (hint), 0, (int) values.size() - 1);
    if (values[h] == x)
        return (float) h;

    float previousDistance = 0.0f;
    for (std::size_t i = 0; i < values.size(); ++i)
    {
        const float distance = std::fabs (x - values[i]);
        if (distance == 0.0f)
            return (float) i;
        // The scan stops once the distance stops falling, so the result is the nearest entry only
        // for an ordered list, and ties go to the earlier one. For values {1, 2, 4} and x = 3, the
        // distances are 2, 1, 1, so the scan stops at i = 2 and returns 1.
        if (i > 0 && ! (distance < previousDistance))
            return (float) (i - 1);
        previousDistance = distance;
    }
    // An x past every entry in the falling direction gives the last index.
    return (float) (values.size() - 1);
}

float Parameter::toNormalisedValue (float plain) const
{
    return ParameterCurves::toNormalised (toNormalised, minimum, maximum, plain);
}

float Parameter::toPlainValue (float normalised) const
{
    return ParameterCurves::toPlain (toPlain, minimum, maximum, normalised);
}
