#include "processor/TypedValue.h"

#include "engine/parameters/Parameter.h"
#include "presets/DecimalText.h"
#include "presets/LetterCase.h"

#include <algorithm>
#include <cmath>
#include <limits>
#include <utility>

namespace
{
enum class Unit
{
    none,
    hertz,
    seconds,
    percent,
    decibels,
    semitones,
    degrees
};

// A typed number, its prefix applied, and the unit typed after it.
struct Quantity
{
    double number = 0.0;
    Unit unit = Unit::none;
    bool prefixed = false;
};

// Every kind of space: a no-break space, which number formats put before a unit ("5\u00a0ms";
// French ones the narrow U+202F), the typographic ones, the ideographic one. The C library's
// idea of a space is not asked: it follows the host's locale.
bool isSpace (juce::juce_wchar c)
{
    return c == ' ' || (c >= '\t' && c <= '\r') || c == 0x00a0 || c == 0x1680 || (c >= 0x2000 && c <= 0x200a) || c == 0x2028
        || c == 0x2029 || c == 0x202f || c == 0x205f || c == 0x3000;
}

std::optional<Unit> unitNamed (const juce::String& text)
{
    static const std::pair<const char*, Unit> units[] = { { "", Unit::none },          { "Hz", Unit::hertz },   { "s", Unit::seconds },
                                                          { "%", Unit::percent },      { "dB", Unit::decibels }, { "st", Unit::semitones },
                                                          { "\xc2\xb0", Unit::degrees } };
    for (const auto& [name, unit] : units)
        if (equalsIgnoringCase (text, juce::String::fromUTF8 (name)))
            return unit;
    return std::nullopt;
}

// "1,000" may be a thousand written with a separator or one with three decimals: a comma after a
// whole part other than zero and before exactly three digits, with no exponent after them.
bool mayBeThousands (const juce::String& text)
{
    const auto unsignedText = text.trimCharactersAtStart ("+-");
    const auto whole = unsignedText.initialSectionContainingOnly ("0123456789");
    const auto afterWhole = unsignedText.substring (whole.length());
    if (! whole.containsAnyOf ("123456789") || ! afterWhole.startsWithChar (','))
        return false;
    const auto fraction = afterWhole.substring (1).initialSectionContainingOnly ("0123456789");
    const auto next = afterWhole[1 + fraction.length()];
    return fraction.length() == 3 && next != 'e' && next != 'E';
}

std::optional<Quantity> readQuantity (const juce::String& typed)
{
    // One decimal mark, a point or a comma: beside a point a comma is none, and is refused, as is
    // a comma that may separate thousands (a value a thousand times off is worse than none).
    auto text = typed;
    if (! text.containsChar ('.'))
    {
        if (mayBeThousands (text))
            return std::nullopt;
        text = text.replaceCharacter (',', '.');
    }

    // "inf" and "nan" read as numbers, but they are no value a person types.
    const auto digits = text.trimCharactersAtStart ("+-");
    if (! (digits[0] >= '0' && digits[0] <= '9') && digits[0] != '.')
        return std::nullopt;
    const auto number = DecimalText::read (text);
    if (! number.found)
        return std::nullopt;

    Quantity quantity { number.value };
    auto rest = text.substring (number.length).trimCharactersAtStart (" ");
    if (rest.startsWithChar ('k') || rest.startsWithChar ('K') || rest.startsWithChar ('m'))
    {
        quantity.number *= rest[0] == 'm' ? 0.001 : 1000.0;
        quantity.prefixed = true;
        rest = rest.substring (1);
    }

    const auto unit = unitNamed (rest);
    if (! unit || (quantity.prefixed && *unit != Unit::none && *unit != Unit::hertz && *unit != Unit::seconds))
        return std::nullopt;
    quantity.unit = *unit;
    return quantity;
}

// "4 bars" for "4bars": people put a space between a number and the word it counts.
juce::String withoutSpaceAfterNumber (const juce::String& text)
{
    const auto number = text.initialSectionContainingOnly ("0123456789");
    const auto word = text.substring (number.length()).trimCharactersAtStart (" ");
    const auto letter = upperCaseLetter (word[0]);
    if (number.isEmpty() || letter < 'A' || letter > 'Z')
        return text;
    return number + word;
}

// The value whose text a choice, a list entry, a note length or a whole number shows. A switch
// also takes the words hosts have always typed for JUCE's own switches.
std::optional<float> shownChoice (const Parameter& p, const juce::String& typed)
{
    if (p.labels.empty() && p.textFunction == nullptr && ! p.hasValueList() && p.unit != unitInteger && p.unit != unitOnOff)
        return std::nullopt;
    const auto text = withoutSpaceAfterNumber (typed);
    for (int i = (int) std::ceil (p.minimum); i <= (int) std::floor (p.maximum); ++i)
        if (equalsIgnoringCase (juce::String::fromUTF8 (p.getText ((float) i).c_str()), text))
            return (float) i;
    if (p.unit == unitOnOff)
        for (const auto& [word, value] : { std::pair ("on", 1.0f), { "yes", 1.0f }, { "true", 1.0f }, { "off", 0.0f }, { "no", 0.0f }, { "false", 0.0f } })
            if (equalsIgnoringCase (text, word))
                return value;
    return std::nullopt;
}

// The unit, other than a frequency or a time, that values of a unit kind may be typed in: the one
// the control editor shows beside them (semitones for kind 9, degrees for kind 11 as for 6).
Unit unitShownBy (int unitKind)
{
    switch (unitKind)
    {
        case unitPercent: return Unit::percent;
        case unitDecibels: return Unit::decibels;
        case 9: return Unit::semitones;
        case unitDegrees:
        case 11: return Unit::degrees;
        default: return Unit::none;
    }
}

// The quantity in the parameter's plain unit; none when it is of another kind.
std::optional<double> plainValue (const Parameter& p, const Quantity& q)
{
    switch (p.unit)
    {
        case unitHertz:
            if (q.unit == Unit::none || q.unit == Unit::hertz)
                return q.number;
            return std::nullopt;

        case unitRate:
        {
            // A rate is shown as a frequency or as a period in milliseconds, and either is typed.
            const bool showsHertz = (p.flags & flagRateInHertz) != 0;
            if (q.unit == Unit::hertz || (q.unit == Unit::none && showsHertz))
                return q.number;
            if (q.unit == Unit::seconds)
                return TypedValue::rateOfPeriod (q.number * 1000.0);
            if (q.unit == Unit::none)
                return TypedValue::rateOfPeriod (q.number);
            return std::nullopt;
        }

        case unitMilliseconds:
        case unitSeconds:
            if (q.unit == Unit::seconds)
                return p.unit == unitMilliseconds ? q.number * 1000.0 : q.number;
            if (q.unit == Unit::none)
                return q.number;
            return std::nullopt;

        default:
            // k and m belong to frequencies and times.
            if (q.prefixed || (q.unit != Unit::none && q.unit != unitShownBy (p.unit)))
                return std::nullopt;
            return q.number;
    }
}
} // namespace

juce::String TypedValue::withPlainSpaces (const juce::String& text)
{
    juce::String plain;
    plain.preallocateBytes (text.getNumBytesAsUTF8());
    for (auto p = text.getCharPointer(); ! p.isEmpty();)
    {
        const auto c = p.getAndAdvance();
        plain += isSpace (c) ? (juce::juce_wchar) ' ' : c;
    }
    return plain.trimCharactersAtStart (" ").trimCharactersAtEnd (" ");
}

std::optional<float> TypedValue::read (const Parameter& parameter, const juce::String& typed)
{
    const auto text = withPlainSpaces (typed);
    if (const auto choice = shownChoice (parameter, text))
        return choice;
    // A listed parameter's plain value is a place in its list, which no one means by a number:
    // "2" for a note length would be the third entry (32 bars), not 2 bars or half a bar.
    if (parameter.hasValueList())
        return std::nullopt;

    const auto quantity = readQuantity (text);
    if (! quantity)
        return std::nullopt;
    const auto plain = plainValue (parameter, *quantity);
    if (! plain || std::isnan (*plain))
        return std::nullopt;
    // Out of range, however far: the nearer end.
    return (float) std::clamp (*plain, (double) parameter.minimum, (double) parameter.maximum);
}

std::optional<double> TypedValue::readNumber (const juce::String& text)
{
    const auto quantity = readQuantity (withPlainSpaces (text));
    if (! quantity || quantity->prefixed || quantity->unit != Unit::none)
        return std::nullopt;
    return quantity->number;
}

double TypedValue::rateOfPeriod (double milliseconds)
{
    return milliseconds > 0.0 ? 1000.0 / milliseconds : std::numeric_limits<double>::infinity();
}

float TypedValue::nearestFloat (double value)
{
    // Converting a double beyond the float's range is undefined; such a value is infinite here.
    constexpr float infinity = std::numeric_limits<float>::infinity();
    if (std::abs (value) > std::numeric_limits<float>::max())
        return value > 0.0 ? infinity : -infinity;
    return (float) value;
}
