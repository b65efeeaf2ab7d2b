#include "presets/DecimalText.h"

#include <algorithm>
#include <charconv>
#include <cmath>
#include <limits>
#include <string>

namespace
{
bool isSpace (char c)
{
    return c == ' ' || (c >= '\t' && c <= '\r');
}

bool isDigit (char c)
{
    return c >= '0' && c <= '9';
}

// "nan" or "inf" (any case) at p.
bool startsWithWord (const char* p, const char* word)
{
    for (; *word != 0; ++p, ++word)
        if ((*p | 0x20) != *word)
            return false;
    return true;
}

const char* skipSpace (const char* p)
{
    while (isSpace (*p))
        ++p;
    return p;
}
} // namespace

DecimalText DecimalText::read (const juce::String& text)
{
    DecimalText result;
    const char* p = skipSpace (text.toRawUTF8());

    const bool negative = *p == '-';
    if (*p == '-' || *p == '+')
        ++p;

    if (startsWithWord (p, "nan") || startsWithWord (p, "inf"))
    {
        result.value = startsWithWord (p, "nan") ? std::numeric_limits<double>::quiet_NaN()
                                                 : (negative ? -1.0 : 1.0) * std::numeric_limits<double>::infinity();
        result.found = true;
        result.wholeText = *skipSpace (p + 3) == 0;
        return result;
    }

    // The mantissa as it stands; the exponent read into a number that saturates.
    std::string number (negative ? "-" : "");
    bool digits = false, nonZero = false, point = false;
    for (;; ++p)
    {
        if (isDigit (*p))
        {
            digits = true;
            nonZero = nonZero || *p != '0';
        }
        else if (*p == '.' && ! point)
            point = true;
        else
            break;
        number += *p;
    }
    if (! digits)
        return result; // no number: 0
    result.found = true;

    long exponent = 0;
    if ((*p == 'e' || *p == 'E') && (isDigit (p[1]) || ((p[1] == '-' || p[1] == '+') && isDigit (p[2]))))
    {
        const bool negativeExponent = p[1] == '-';
        p += p[1] == '-' || p[1] == '+' ? 2 : 1;
        for (; isDigit (*p); ++p)
            exponent = std::min (exponent * 10 + (*p - '0'), 100000L);
        if (negativeExponent)
            exponent = -exponent;
    }
    number += "e" + std::to_string (exponent);

    double value = 0.0;
    const auto parsed = std::from_chars (number.data(), number.data() + number.size(), value);
    if (! nonZero || (parsed.ec == std::errc::result_out_of_range && exponent < 0))
        value = negative ? -0.0 : 0.0;
    else if (parsed.ec == std::errc::result_out_of_range)
        value = (negative ? -1.0 : 1.0) * std::numeric_limits<double>::infinity();

    result.value = value;
    result.wholeText = *skipSpace (p) == 0;
    return result;
}
