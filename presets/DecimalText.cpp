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
    const char* const start = text.toRawUTF8();
    const char* p = skipSpace (start);

    const bool negative = *p == '-';
    if (*p == '-' || *p == '+')
        ++p;

    if (startsWithWord (p, "nan") || startsWithWord (p, "inf"))
    {
        result.value = startsWithWord (p, "nan") ? std::numeric_limits<double>::quiet_NaN()
                                                 : (negative ? -1.0 : 1.0) * std::numeric_limits<double>::infinity();
        result.found = true;
        result.length = (int) (p + 3 - start);
        result.wholeText = *skipSpace (p + 3) == 0;
        return result;
    }

    // The significant digits (leading zeros dropped) and the power of ten just above the first
    // of them: the number is 0.<digits> x 10^(order + exponent).
    std::string significant;
    long long order = 0;
    bool digits = false, point = false;
    for (;; ++p)
    {
        if (isDigit (*p))
        {
            digits = true;
            if (significant.empty() && *p == '0')
                order -= point ? 1 : 0;
            else
            {
                significant += *p;
                order += point ? 0 : 1;
            }
        }
        else if (*p == '.' && ! point)
            point = true;
        else
            break;
    }
    if (! digits)
        return result; // no number: 0
    result.found = true;

    // Saturated far beyond any text's length, so that no run of digits can outweigh it.
    constexpr long long exponentLimit = 1'000'000'000'000'000LL;
    long long exponent = 0;
    if ((*p == 'e' || *p == 'E') && (isDigit (p[1]) || ((p[1] == '-' || p[1] == '+') && isDigit (p[2]))))
    {
        const bool negativeExponent = p[1] == '-';
        p += p[1] == '-' || p[1] == '+' ? 2 : 1;
        for (; isDigit (*p); ++p)
            exponent = std::min (exponent * 10 + (*p - '0'), exponentLimit);
        if (negativeExponent)
            exponent = -exponent;
    }

    // Whether a value is too large or too small for a double is its magnitude's call: the written
    // exponent alone says nothing of 1000...0e-1 or of 0.000...1.
    constexpr double infinity = std::numeric_limits<double>::infinity();
    constexpr long long beyondDouble = 400; // doubles span about 10^-324 to 10^308
    const long long magnitude = order + exponent;
    double value = 0.0; // zero, or a value too small for a double
    if (! significant.empty() && magnitude >= beyondDouble)
        value = infinity;
    else if (! significant.empty() && magnitude > -beyondDouble)
    {
        const auto number = "0." + significant + "e" + std::to_string (magnitude);
        if (std::from_chars (number.data(), number.data() + number.size(), value).ec == std::errc::result_out_of_range)
            value = magnitude > 0 ? infinity : 0.0;
    }

    result.value = negative ? -value : value;
    result.length = (int) (p - start);
    result.wholeText = *skipSpace (p) == 0;
    return result;
}
