#include "presets/DecimalText.h"

#include <gtest/gtest.h>

#include <cmath>
#include <limits>
#include <string>

TEST (DecimalText, ReadsNumbersAsJuceDoesWithoutItsOverflow)
{
    constexpr double inf = std::numeric_limits<double>::infinity();
    const struct
    {
        const char* text;
        double value;
        bool wholeText;
        bool juceAgrees; // false where JUCE's reader overflows an int
    } cases[] = {
        { "0.5", 0.5, true, true },
        { " -6 ", -6.0, true, true },
        { "+3", 3.0, true, true },
        { "1E3", 1000.0, true, true },
        { "2.5e-3", 0.0025, true, true },
        { "5.", 5.0, true, true },
        { ".5", 0.5, true, true },
        { "11.0425", 11.0425, true, true },
        { "12abc", 12.0, false, true },
        { "1e", 1.0, false, true },
        { "1,5", 1.0, false, true },
        { "0x10", 0.0, false, true },
        { "abc", 0.0, false, true },
        { ".", 0.0, false, true },
        { "", 0.0, false, true },
        { "-inf", -inf, true, true },
        { "Infinity", inf, false, true },
        { "1e999", inf, true, true },
        { "-1e999", -inf, true, true },
        { "1e-999", 0.0, true, true },
        // Found by fuzzing the host state reader: JUCE's exponent overflows an int.
        { "00E07789262455277238949", 0.0, true, false },
        { "1e99999999999", inf, true, false },
        { "1e-99999999999", 0.0, true, false },
    };
    for (const auto& c : cases)
    {
        const auto read = DecimalText::read (c.text);
        EXPECT_EQ (read.value, c.value) << c.text;
        EXPECT_EQ (read.wholeText, c.wholeText) << c.text;
        EXPECT_TRUE (read.found || ! c.wholeText) << c.text;
        if (c.juceAgrees)
        {
            EXPECT_EQ (read.value, juce::String (c.text).getDoubleValue()) << c.text;
        }
    }
    EXPECT_TRUE (std::isnan (DecimalText::read ("NaN").value));
    EXPECT_TRUE (DecimalText::read ("NaN").wholeText);

    // A typed value needs to know a number was there at all, apart from a typed 0.
    EXPECT_TRUE (DecimalText::read ("0").found);
    EXPECT_TRUE (DecimalText::read ("12abc").found);
    for (const char* none : { "abc", ".", "", "-", "e5", "ms" })
        EXPECT_FALSE (DecimalText::read (none).found) << none;

    // A typed value goes on after its number ("2 kHz"): where the number ends.
    EXPECT_EQ (DecimalText::read (" -1.5e3 kHz").length, 7);
    EXPECT_EQ (DecimalText::read ("2e").length, 1);
    EXPECT_EQ (DecimalText::read ("inf Hz").length, 3);
}

// Whether a number is beyond a double's range is the value's call, not the written exponent's; a
// run of digits of any length reads to the nearest double.
TEST (DecimalText, LongRunsOfDigitsReadToTheirValue)
{
    constexpr double inf = std::numeric_limits<double>::infinity();
    const std::string zeros (400, '0');
    const std::string pi = "3.14159265358979323846264338327950288419716939937510582097494459230781640628620899862803482534211706798";
    const struct
    {
        std::string text;
        double value;
    } cases[] = {
        { "1" + zeros + "e-1", inf },
        { "-1" + zeros + "e-1", -inf },
        { "0." + zeros + "1", 0.0 },
        { "-0." + zeros + "1e2", -0.0 },
        { "1" + zeros + "e-400", 1.0 },
        { "0." + zeros + "25e401", 2.5 },
        { "0.1" + zeros + "1", 0.1 },
        { "1" + zeros, inf },
        { pi + zeros, 3.141592653589793 },
        { "00000" + zeros + "6e-3", 0.006 },
        // Beyond a double's range by digits alone, whatever the exponent's cap.
        { "0." + std::string (100'005, '0') + "1e99999999999", inf },
        { "1e-2000000000000000000000", 0.0 },
    };
    for (const auto& c : cases)
    {
        const auto read = DecimalText::read (juce::String (c.text));
        EXPECT_EQ (read.value, c.value) << c.text.substr (0, 40);
        EXPECT_EQ (std::signbit (read.value), std::signbit (c.value)) << c.text.substr (0, 40);
        EXPECT_TRUE (read.wholeText) << c.text.substr (0, 40);
    }
}
