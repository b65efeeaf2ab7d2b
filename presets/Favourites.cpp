#include "presets/Favourites.h"

#include "presets/LetterCase.h"
#include "presets/PresetDirectory.h"

#include <algorithm>
#include <chrono>
#include <string>
#include <string_view>
#include <unordered_map>

namespace
{
// The line a stored line stands for, as a preset's own: none for a line that names no preset.
// Older versions stored names with only their ASCII letters upper-cased ("USER/BäSS").
std::optional<juce::String> storedLine (const juce::String& line)
{
    const auto parts = juce::StringArray::fromTokens (line, "/", "\"");
    if (parts.size() != 2)
        return std::nullopt;
    return parts[0] + "/" + upperCase (parts[1]);
}

//==============================================================================
// The process's clock for clicks: the newest stamp read, stored or given so far. A stamp read
// from a file is taken at most this far (some 146,000 years), so that no stamp overflows.
constexpr juce::int64 latestStamp = (juce::int64) 1 << 62;
std::atomic<juce::int64> newestStamp { 0 };

void noteStamp (juce::int64 stamp)
{
    auto seen = newestStamp.load();
    while (stamp > seen && ! newestStamp.compare_exchange_weak (seen, stamp))
    {
    }
}

juce::int64 stampNow()
{
    using namespace std::chrono;
    const juce::int64 now = duration_cast<microseconds> (system_clock::now().time_since_epoch()).count();
    auto seen = newestStamp.load();
    for (;;)
    {
        const auto stamp = std::max (now, seen + 1);
        if (newestStamp.compare_exchange_weak (seen, stamp))
            return stamp;
    }
}

//==============================================================================
struct Click
{
    juce::int64 stamp = 0;
    bool on = false;
};
// By line, in UTF-8: compared a byte at a time, not a character at a time as juce::String is.
using Clicks = std::unordered_map<std::string, Click>;

// The table as stored; what does not read as a click is left out. Reading it moves the process's
// clock past its stamps.
Clicks clicksIn (const juce::String& text)
{
    Clicks clicks;
    for (std::string_view rest (text.toRawUTF8()); ! rest.empty();)
    {
        const auto end = std::min (rest.find ('\n'), rest.size());
        const auto entry = rest.substr (0, end);
        rest.remove_prefix (std::min (end + 1, rest.size()));

        // "<at most 18 digits> <+ or -><line>"
        const auto space = entry.find (' ');
        if (space == 0 || space > 18 || entry.size() < space + 3 || (entry[space + 1] != '+' && entry[space + 1] != '-'))
            continue;
        juce::int64 stamp = 0;
        if (! std::all_of (entry.begin(), entry.begin() + (std::ptrdiff_t) space, [&stamp] (char c) {
                if (c < '0' || c > '9')
                    return false;
                stamp = stamp * 10 + (c - '0');
                return true;
            }))
            continue;
        const auto written = entry.substr (space + 2);
        const auto line = storedLine (juce::String::fromUTF8 (written.data(), (int) written.size()));
        if (stamp <= 0 || stamp > latestStamp || ! line.has_value())
            continue;
        auto& click = clicks[line->toStdString()];
        if (stamp >= click.stamp)
            click = { stamp, entry[space + 1] == '+' };
        noteStamp (stamp);
    }
    return clicks;
}

// Newest first; past the limit the oldest are left out.
juce::String tableOf (const Clicks& clicks)
{
    std::vector<Clicks::const_iterator> newestFirst;
    for (auto i = clicks.cbegin(); i != clicks.cend(); ++i)
        newestFirst.push_back (i);
    std::sort (newestFirst.begin(), newestFirst.end(), [] (const auto& a, const auto& b) { return a->second.stamp > b->second.stamp; });
    if (newestFirst.size() > (size_t) Favourites::maximumClicks)
        newestFirst.resize ((size_t) Favourites::maximumClicks);

    // Written as one text: a juce::String grown line by line is copied whole at every line.
    juce::MemoryOutputStream text;
    for (const auto& i : newestFirst)
    {
        text << juce::String (i->second.stamp) << (i->second.on ? " +" : " -");
        text.write (i->first.data(), i->first.size());
        text << "\n";
    }
    return text.toUTF8();
}
} // namespace

juce::String Favourites::lineOf (const Preset& preset)
{
    return preset.directory->name + "/" + preset.name;
}

juce::String Favourites::applied (const juce::String& list, const Action& action)
{
    // Each line stays as it was written, whatever it names, unless the action clears its star.
    juce::MemoryOutputStream text;
    bool present = false;
    for (const auto& line : juce::StringArray::fromTokens (list, "\n", ""))
    {
        if (line.isEmpty())
            continue;
        if (storedLine (line) == action.line)
        {
            if (! action.on)
                continue;
            present = true;
        }
        text << line << "\n";
    }
    if (action.on && ! present)
        text << action.line << "\n";
    return text.toUTF8();
}

bool Favourites::apply (Stored& stored, const Action& action)
{
    auto clicks = clicksIn (stored.clicks);
    noteStamp (action.stamp);
    const auto line = action.line.toStdString();
    if (const auto known = clicks.find (line); known != clicks.end() && known->second.stamp > action.stamp)
        return false;
    stored.list = applied (stored.list, action);
    clicks[line] = { action.stamp, action.on };
    stored.clicks = tableOf (clicks);
    return true;
}

Favourites::Action Favourites::act (const juce::String& line, bool on)
{
    const std::lock_guard<std::mutex> guard (lock);
    actions.push_back ({ nextTag++, line, on, stampNow() });
    pending[line] = actions.back();
    return actions.back();
}

void Favourites::take (const Stored& stored)
{
    lines.clear();
    for (const auto& line : juce::StringArray::fromTokens (stored.list, "\n", ""))
        if (const auto favourite = storedLine (line))
            lines.insert (*favourite);
    stamps.clear();
    for (const auto& [line, click] : clicksIn (stored.clicks))
        stamps[juce::String::fromUTF8 (line.data(), (int) line.size())] = click.stamp;
}

void Favourites::read (const Stored& stored, std::optional<juce::uint64> readVersion)
{
    const std::lock_guard<std::mutex> guard (lock);
    if (readVersion.has_value())
    {
        // Begun before a store that has been shown already: older than what is shown.
        if (*readVersion < version)
            return;
        version = *readVersion;
    }
    take (stored);
}

void Favourites::stored (const Stored& stored, juce::uint64 storedVersion, const std::vector<juce::uint64>& tags)
{
    const std::lock_guard<std::mutex> guard (lock);
    actions.erase (std::remove_if (actions.begin(), actions.end(),
                                   [&tags] (const Action& a) { return std::find (tags.begin(), tags.end(), a.tag) != tags.end(); }),
                   actions.end());
    pending.clear();
    for (const auto& action : actions)
        pending[action.line] = action;
    // A re-read that ended after this store holds it already, and maybe more.
    if (storedVersion > version)
    {
        version = storedVersion;
        take (stored);
    }
    storedSinceShown = true;
}

std::set<juce::String> Favourites::starred() const
{
    const std::lock_guard<std::mutex> guard (lock);
    auto result = lines;
    for (const auto& [line, action] : pending)
    {
        // A later click stored elsewhere: this one will not be.
        if (const auto known = stamps.find (line); known != stamps.end() && known->second > action.stamp)
            continue;
        if (action.on)
            result.insert (line);
        else
            result.erase (line);
    }
    return result;
}

std::vector<Favourites::Action> Favourites::unstored() const
{
    const std::lock_guard<std::mutex> guard (lock);
    return actions;
}
