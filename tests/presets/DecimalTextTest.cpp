#include "presets/DecimalText.h"

#include <gtest/gtest.h>

#include <cmath>
#include <limits>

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
}
