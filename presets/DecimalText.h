#pragma once

// Reads the number at the start of a text from outside (a preset file's value, a host state's
// value) the way juce::String::getDoubleValue does: white space, a sign, digits with at most one
// point and an exponent, or "nan" or "inf" in any case; what follows is ignored and no number
// reads as 0. Unlike JUCE's reader it has no input that overflows: an exponent of ten or more
// digits overflows an int in JUCE's (undefined behaviour), here it gives infinity or zero. A
// number of any length reads to the nearest double, or to infinity or zero when the value itself
// lies beyond the double's range. And it reads alike in every C locale, where strtod follows the
// host's (which may use a comma).

#include <juce_core/juce_core.h>

struct DecimalText
{
    double value = 0.0;
    bool wholeText = false; // nothing but white space follows the number (and there is one)
    bool found = false;     // the text starts with a number (white space aside)
    int length = 0;         // the characters up to the number's end, white space before it included

    static DecimalText read (const juce::String& text);
};
