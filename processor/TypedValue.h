#pragma once

// What a person types for a parameter's value, in the control editor or in a host's field for
// it, read as meant or refused: never as another value.
//
// A choice is typed as it shows ("1/16", "Osc 2", "On"; any case; "4 bars" for "4bars"). A
// parameter whose values come from a list (the note lengths) takes nothing else: a number alone
// would be a place in the list. Otherwise the text is a number with "." or "," as its decimal mark
// and an optional exponent ("0,5", "1.5e3"; not "1,000", where the comma may separate thousands:
// a whole part other than zero, a comma, three digits and no exponent); then, with or without a
// space, optionally the prefix k (kilo, also K) or m (milli); then optionally a unit that the
// parameter's own unit admits: Hz for frequencies, s for times (ms is milli-s), % for
// percentages, dB for levels, st for semitones, the degree sign for angles (units in any case). A
// number alone is in the unit the parameter shows; k and m stand only with a frequency or a time.
//
// A rate takes a frequency or a time, whichever it shows: a period is its rate's inverse (500 ms
// is 2 Hz) and a period of 0 or less is the fastest rate. Other parameters refuse a unit of
// another kind: a frequency is no glide time. A number beyond the range lands on the end it lies
// toward, however many digits it has.

#include <juce_core/juce_core.h>

#include <optional>

class Parameter;

class TypedValue
{
public:
    // The plain value `text` stands for, within the parameter's range; none when the text is
    // refused (text after the number that is neither a prefix nor an admitted unit, two numbers,
    // a lone sign, "inf" or "nan", a unit of another kind, a comma that may separate thousands,
    // an empty text).
    static std::optional<float> read (const Parameter& parameter, const juce::String& text);

    // A number alone, with either decimal mark (infinite beyond a double's range); none for any
    // other text.
    static std::optional<double> readNumber (const juce::String& text);

    // The text with every kind of space in it (a no-break space too) made a plain one, and none
    // at its ends: how typed texts are read, whatever the host's locale holds for a space.
    static juce::String withPlainSpaces (const juce::String& text);

    // The rate, in hertz, of a period in milliseconds; a period of 0 or less (-0 too) is the
    // fastest rate there is, an infinite one.
    static double rateOfPeriod (double milliseconds);

    // The float nearest a value; infinite beyond the float's range.
    static float nearestFloat (double value);
};
