/*
 * Checks the exact text a Parameter gives for a value. One parameterized test runs a table of
 * spec, value and expected-string cases through getText. Separate tests cover label and value
 * lists, sync-rate fractions, nearestValueIndex, the smoother and rounding chosen at construction,
 * and the death on a colon in an id.
 */
#include "engine/parameters/NimboParameterList.h"
#include "engine/parameters/SyncRateParameter.h"

#include <gtest/gtest.h>

#include <cctype>
#include <limits>

namespace
{
struct TextCase
{
    // The spec the tested Parameter is built from; its unit and flags choose the format.
    ParameterSpec source;
    // Handed straight to getText, so it can lie outside the spec's range.
    float value;
    // Compared as a whole string, so digits, sign and unit spacing must all match.
    const char* expected;
};

// googletest calls this to name a failing case; only the expected text is printed.
void PrintTo (const TextCase& c, std::ostream* os) { *os << '"' << c.expected << '"'; }

class ParameterText : public ::testing::TestWithParam<TextCase>
{
};

TEST_P (ParameterText, ShowsTheUnitRightAfterTheNumber)
{
    const auto& c = GetParam();
    Parameter p (0, "P", c.source, c.source.minimum, 0);
    // An exact string compare, so the unit must follow the number with no space.
    EXPECT_EQ (p.getText (c.value), c.expected);
}

ParameterSpec rateWithHertz()
{
    // With flagRateInHertz a rate shows as a frequency (2.5 gives "2.50Hz"). Without the flag the
    // tests expect a period: 8 gives "125ms", 40 gives "25ms" and 0.015625 gives "64.0s".
    ParameterSpec s (0.01f, 40.0f, unitRate, { flagRateInHertz });
    return s;
}

ParameterSpec valueList()
{
    ParameterSpec s (0.0f, 2.0f, unitPlain);
    // The value given to getText indexes this list. The tests expect 0 to give "0.015625", 1 to
    // give "0.5" and 2 to give "4", each with no trailing zeros.
    s.values = { 0.015625f, 0.5f, 4.0f };
    return s;
}

// Milliseconds switch to seconds after rounding: 999.4 gives "999ms" but 999.6 gives "1.0s". A
// plain range inside (-1, 1) drops the leading zero (".50"), while 0..1 keeps it ("0.9"). The last
// block expects no minus sign on anything that rounds to zero.
INSTANTIATE_TEST_SUITE_P (Units, ParameterText,
    ::testing::Values (
        TextCase { ParameterSpec (0.25f, 20.0f, unitRate), 8.0f, "125ms" },
        TextCase { ParameterSpec (0.015625f, 40.0f, unitRate), 0.015625f, "64.0s" },
        TextCase { ParameterSpec (0.015625f, 40.0f, unitRate), 40.0f, "25ms" },
        TextCase { rateWithHertz(), 2.5f, "2.50Hz" },
        TextCase { ParameterSpec (0.0f, 16000.0f, unitMilliseconds), 250.0f, "250ms" },
        TextCase { ParameterSpec (0.0f, 16000.0f, unitMilliseconds), 999.4f, "999ms" },
        TextCase { ParameterSpec (0.0f, 16000.0f, unitMilliseconds), 1000.0f, "1.0s" },
        TextCase { ParameterSpec (0.0f, 16000.0f, unitMilliseconds), 999.6f, "1.0s" },
        TextCase { ParameterSpec (0.015625f, 40.0f, unitRate), 1.0004f, "1.0s" },
        TextCase { ParameterSpec (0.0f, 16000.0f, unitMilliseconds), 16000.0f, "16.0s" },
        TextCase { ParameterSpec (20.0f, 20000.0f, unitHertz), 6000.0f, "6000Hz" },
        TextCase { ParameterSpec (1.0f, 20000.0f, unitHertz), 9.96f, "10.0Hz" },
        TextCase { ParameterSpec (20.0f, 20000.0f, unitHertz), 20.0f, "20Hz" },
        TextCase { ParameterSpec (-60.0f, 12.0f, unitDecibels), -6.0f, "-6dB" },
        TextCase { ParameterSpec (0.0f, 100.0f, unitPercent), 50.0f, "50%" },
        TextCase { ParameterSpec (0.0f, 1.0f, unitOnOff), 0.4f, "Off" },
        TextCase { ParameterSpec (0.0f, 1.0f, unitOnOff), 0.6f, "On" },
        TextCase { ParameterSpec (0.0f, 2.0f, unitOnOff), 1.6f, "Off" },
        TextCase { ParameterSpec (0.01f, 0.99f, unitPlain), 0.5f, ".50" },
        TextCase { ParameterSpec (-0.5f, 0.5f, unitPlain), -0.25f, "-.25" },
        TextCase { ParameterSpec (0.0f, 1.0f, unitPlain), 0.85f, "0.9" },
        TextCase { ParameterSpec (0.0f, 10.0f, 9), 2.25f, "2.2" },
        TextCase { ParameterSpec (0.0f, 360.0f, unitDegrees), 90.0f, "90\xC2\xB0" },
        TextCase { ParameterSpec (0.0f, 10.0f, unitSeconds), 2.5f, "2.5s" },
        TextCase { ParameterSpec (-2.0f, 2.0f, unitInteger), -1.0f, "-1" },
        TextCase { valueList(), 0.0f, "0.015625" },
        TextCase { valueList(), 1.0f, "0.5" },
        TextCase { valueList(), 2.0f, "4" },
        // Around zero: what rounds to zero never shows a sign.
        TextCase { ParameterSpec (-60.0f, 12.0f, unitDecibels), -0.4f, "0dB" },
        TextCase { ParameterSpec (-60.0f, 12.0f, unitDecibels), -0.0f, "0dB" },
        TextCase { ParameterSpec (-60.0f, 12.0f, unitDecibels), -0.6f, "-1dB" },
        TextCase { ParameterSpec (-100.0f, 100.0f, unitPercent), -0.3f, "0%" },
        TextCase { ParameterSpec (-24.0f, 24.0f, unitInteger), -0.2f, "0" },
        TextCase { ParameterSpec (-1.0f, 1.0f, unitPlain), -0.04f, "0.0" },
        TextCase { ParameterSpec (-0.5f, 0.5f, unitPlain), -0.001f, ".00" },
        TextCase { ParameterSpec (-180.0f, 180.0f, unitDegrees), -0.4f, "0\xC2\xB0" },
        TextCase { ParameterSpec (-20.0f, 20.0f, unitHertz), -0.04f, "0.0Hz" },
        TextCase { ParameterSpec (0.0f, 16000.0f, unitMilliseconds), -0.2f, "0ms" }),
    [] (const auto& info) {
        // Test names may hold only letters, digits and underscores. The index prefix keeps them
        // unique, since several cases expect the same text, such as "1.0s" three times.
        std::string name = "case" + std::to_string (info.index) + "_";
        for (const char* c = info.param.expected; *c != 0; ++c)
            name += std::isalnum ((unsigned char) *c) ? *c : '_';
        return name;
    });

TEST (ParameterTextLists, OutOfRangeIndicesAreClampedToTheList)
{
    // The labels list takes precedence over the integer unit. Indices are clamped to it: -3 gives
    // "A", 17 gives "C" and NaN gives "A".
    ParameterSpec s (0.0f, 2.0f, unitInteger);
    s.labels = { "A", "B", "C" };
    Parameter p (0, "P", s, 0.0f, 0);
    EXPECT_EQ (p.getText (-3.0f), "A");
    EXPECT_EQ (p.getText (17.0f), "C");
    EXPECT_EQ (p.getText (std::numeric_limits<float>::quiet_NaN()), "A");
    // Confirms the list has three entries, so 9 lies past its end and must clamp to "4".
    EXPECT_EQ (valueList().values.size(), 3u);
    Parameter list (1, "L", valueList(), 0.0f, 0);
    EXPECT_EQ (list.getText (9.0f), "4");
}

TEST (SyncRateText, ShowsBarsAndFractions)
{
    // Each pair reads as a fraction of a bar: {1, 1} shows "1bar", {4, 1} shows "4bars" and {0, 1}
    // shows "Off". The default {1, 2} sits at index 1, hence defaultValue 1.
    SyncRateSpec source ({ { 1, 64 }, { 1, 2 }, { 1, 1 }, { 4, 1 }, { 0, 1 } }, false, {});
    SyncRateParameter p (0, "Rate", source, { 1, 2 }, 0);
    EXPECT_EQ (p.defaultValue, 1.0f);
    EXPECT_EQ (p.getText (0.0f), "1/64");
    EXPECT_EQ (p.getText (1.0f), "1/2");
    EXPECT_EQ (p.getText (2.0f), "1bar");
    EXPECT_EQ (p.getText (3.0f), "4bars");
    EXPECT_EQ (p.getText (4.0f), "Off");
    EXPECT_FALSE (p.value->roundToInteger);
    ASSERT_EQ (p.values.size(), 5u);
    // values holds the fractions as numbers, not the indices.
    EXPECT_FLOAT_EQ (p.values[0], 1.0f / 64.0f);
}

TEST (NearestValueIndex, FindsTheNearestEntryAndHonoursTheHint)
{
    ParameterSpec s (0.0f, 3.0f, unitPlain);
    s.values = { 0.25f, 0.5f, 1.0f, 2.0f };
    Parameter p (0, "P", s, 0.0f, 0);
    // The result is an index returned as a float. 0.9 is nearest 1.0, at index 2, and 7 lies
    // beyond the list, so it gets the last index, 3.
    EXPECT_EQ (p.nearestValueIndex (0.9f, 0.0f), 2.0f);
    EXPECT_EQ (p.nearestValueIndex (0.1f, 0.0f), 0.0f);
    EXPECT_EQ (p.nearestValueIndex (7.0f, 0.0f), 3.0f);
    EXPECT_EQ (p.nearestValueIndex (2.0f, 3.0f), 3.0f);
    EXPECT_EQ (p.nearestValueIndex (0.75f, 0.0f), 1.0f); // equally near: the earlier wins
}

TEST (ParameterConstruction, SmootherAndRoundingFollowTheFlags)
{
    // The tests expect flagDiscrete to leave no smoother. An integer unit keeps a smoother and
    // also rounds, while a plain unit does not round.
    Parameter discrete (0, "D", ParameterSpec (0.0f, 1.0f, unitPlain, { flagDiscrete }), 0.0f, 0);
    EXPECT_EQ (discrete.value->smoother, nullptr);
    Parameter integer (1, "I", ParameterSpec (-2.0f, 2.0f, unitInteger), 0.0f, 0);
    EXPECT_NE (integer.value->smoother, nullptr);
    EXPECT_TRUE (integer.value->roundToInteger);
    Parameter plain (2, "P", ParameterSpec (0.0f, 1.0f, unitPlain), 0.0f, 0);
    EXPECT_FALSE (plain.value->roundToInteger);
}

TEST (ParameterConstructionDeath, AColonInAnIdStopsTheProgram)
{
    // EXPECT_DEATH runs the constructor in a child process and matches "colon" against what it
    // writes to stderr.
    EXPECT_DEATH (Parameter (0, "Bad:Id", ParameterSpec(), 0.0f, 0), "colon");
}
} // namespace
