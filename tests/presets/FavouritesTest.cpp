// The stored favourites: a click is applied unless a later click on that preset is stored,
// whichever process stored it; the list stays what the release before this one reads and
// writes, and what that release changes in it stands.

#include "presets/Favourites.h"

#include <gtest/gtest.h>

#include <chrono>

namespace
{
constexpr juce::int64 t = 1700000000000000; // microseconds since 1970

juce::String click (juce::int64 stamp, const char* mark, const char* line)
{
    return juce::String (stamp) + " " + mark + line + "\n";
}

int linesIn (const juce::String& text)
{
    return juce::StringArray::fromTokens (text, "\n", "").size() - (text.endsWith ("\n") ? 1 : 0);
}
} // namespace

TEST (Favourites, AClickOlderThanTheOneStoredForItsPresetChangesNothing)
{
    const struct
    {
        const char* what;
        const char* list;
        juce::String clicks;
        Favourites::Action action;
        bool applied;
        const char* listAfter;
    } rows[] = {
        { "a preset never clicked", "", "", { 1, "MOTION/PULSE", true, t }, true, "MOTION/PULSE\n" },
        { "a set after a stored clear", "", click (t, "-", "MOTION/PULSE"), { 1, "MOTION/PULSE", true, t + 1 }, true, "MOTION/PULSE\n" },
        { "a set before a stored clear", "", click (t + 10, "-", "MOTION/PULSE"), { 1, "MOTION/PULSE", true, t }, false, "" },
        { "a clear before a stored set", "MOTION/PULSE\n", click (t + 10, "+", "MOTION/PULSE"), { 1, "MOTION/PULSE", false, t }, false, "MOTION/PULSE\n" },
        { "a click as old as the stored one", "MOTION/PULSE\n", click (t, "+", "MOTION/PULSE"), { 1, "MOTION/PULSE", false, t }, true, "" },
        { "another preset's later click", "", click (t + 10, "-", "LOW END/REESE"), { 1, "MOTION/PULSE", true, t }, true, "MOTION/PULSE\n" },
        // The release before set it after this release's clear was stored: its change stands
        // against clicks before that clear, not against later ones.
        { "the release before set it since: an earlier clear", "MOTION/PULSE\n", click (t + 10, "-", "MOTION/PULSE"),
          { 1, "MOTION/PULSE", false, t + 5 }, false, "MOTION/PULSE\n" },
        { "the release before set it since: a later clear", "MOTION/PULSE\n", click (t + 10, "-", "MOTION/PULSE"),
          { 1, "MOTION/PULSE", false, t + 20 }, true, "" },
        { "a line stored in an older spelling", "USER/B\xc3\xa4SS\n", juce::String::fromUTF8 ("1700000000000010 +USER/B\xc3\xa4SS\n"),
          { 1, juce::String::fromUTF8 ("USER/B\xc3\x84SS"), false, t }, false, "USER/B\xc3\xa4SS\n" },
        { "table lines that name no click", "",
          "garbage\n-5 +MOTION/PULSE\n99999999999999999999 -MOTION/PULSE\n1700000000000010 *MOTION/PULSE\n1700000000000010 -\n",
          { 1, "MOTION/PULSE", true, t }, true, "MOTION/PULSE\n" },
    };
    for (const auto& row : rows)
    {
        SCOPED_TRACE (row.what);
        Favourites::Stored stored { juce::String::fromUTF8 (row.list), row.clicks };
        EXPECT_EQ (Favourites::apply (stored, row.action), row.applied);
        EXPECT_EQ (stored.list, juce::String::fromUTF8 (row.listAfter));
        if (! row.applied)
            continue;

        // Remembered at its time, set or cleared: an older click on it changes nothing.
        auto older = row.action;
        older.on = ! older.on;
        older.stamp -= 1;
        const auto before = stored;
        EXPECT_FALSE (Favourites::apply (stored, older));
        EXPECT_EQ (stored.list, before.list);
        EXPECT_EQ (stored.clicks, before.clicks);
    }
}

// The table holds the newest clicks, up to its limit; older ones are left out first.
TEST (Favourites, TheTableKeepsTheNewestClicks)
{
    Favourites::Stored stored;
    const int clicks = Favourites::maximumClicks + 10;
    for (int i = 0; i < clicks; ++i)
        ASSERT_TRUE (Favourites::apply (stored, { 1, "USER/PRESET " + juce::String (i), i % 2 == 0, t + i }));
    EXPECT_EQ (linesIn (stored.clicks), Favourites::maximumClicks);
    EXPECT_FALSE (stored.clicks.contains ("USER/PRESET 9\n"));
    EXPECT_TRUE (stored.clicks.contains ("USER/PRESET 10\n"));
    EXPECT_FALSE (Favourites::apply (stored, { 1, "USER/PRESET " + juce::String (clicks - 1), true, t }));
}

// What an instance shows, and the time its clicks carry: a click never carries a time older
// than a click it has read (the system's clock stepped back an hour after another process's
// click), and an action of its own older than a click read is not shown.
TEST (Favourites, ClicksFollowTheClicksReadWhateverTheClock)
{
    using namespace std::chrono;
    const juce::int64 anHourAhead = duration_cast<microseconds> ((system_clock::now() + hours (1)).time_since_epoch()).count();

    Favourites favourites;
    const auto early = favourites.act ("MOTION/PULSE", true);
    EXPECT_EQ (favourites.starred(), std::set<juce::String> { "MOTION/PULSE" });

    // Another process cleared it later, by a clock an hour ahead of this one.
    favourites.read ({ "", click (anHourAhead, "-", "MOTION/PULSE") }, std::nullopt);
    EXPECT_TRUE (favourites.starred().empty()) << "an action older than the click read is shown";

    const auto late = favourites.act ("MOTION/PULSE", true);
    EXPECT_GT (late.stamp, anHourAhead);
    EXPECT_EQ (favourites.starred(), std::set<juce::String> { "MOTION/PULSE" });

    Favourites::Stored stored { "", click (anHourAhead, "-", "MOTION/PULSE") };
    EXPECT_FALSE (Favourites::apply (stored, early));
    EXPECT_TRUE (Favourites::apply (stored, late));
    EXPECT_EQ (stored.list, "MOTION/PULSE\n");
}
