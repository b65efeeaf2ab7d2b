#include "presets/Favourites.h"

#include "presets/LetterCase.h"
#include "presets/PresetDirectory.h"

#include <algorithm>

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
} // namespace

juce::String Favourites::lineOf (const Preset& preset)
{
    return preset.directory->name + "/" + preset.name;
}

juce::String Favourites::applied (const juce::String& stored, const Action& action)
{
    // Each line stays as it was written, whatever it names, unless the action clears its star.
    juce::String text;
    bool present = false;
    for (const auto& line : juce::StringArray::fromTokens (stored, "\n", ""))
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
    return text;
}

Favourites::Action Favourites::act (const juce::String& line, bool on)
{
    const std::lock_guard<std::mutex> guard (lock);
    actions.push_back ({ nextTag++, line, on });
    pending[line] = on;
    return actions.back();
}

void Favourites::take (const juce::String& stored)
{
    lines.clear();
    for (const auto& line : juce::StringArray::fromTokens (stored, "\n", ""))
        if (const auto favourite = storedLine (line))
            lines.insert (*favourite);
}

void Favourites::read (const juce::String& stored, std::optional<juce::uint64> readVersion)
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

void Favourites::stored (const juce::String& text, juce::uint64 storedVersion, const std::vector<juce::uint64>& tags)
{
    const std::lock_guard<std::mutex> guard (lock);
    actions.erase (std::remove_if (actions.begin(), actions.end(),
                                   [&tags] (const Action& a) { return std::find (tags.begin(), tags.end(), a.tag) != tags.end(); }),
                   actions.end());
    pending.clear();
    for (const auto& action : actions)
        pending[action.line] = action.on;
    // A re-read that ended after this store holds it already, and maybe more.
    if (storedVersion > version)
    {
        version = storedVersion;
        take (text);
    }
    storedSinceShown = true;
}

std::set<juce::String> Favourites::starred() const
{
    const std::lock_guard<std::mutex> guard (lock);
    auto result = lines;
    for (const auto& [line, on] : pending)
        if (on)
            result.insert (line);
        else
            result.erase (line);
    return result;
}

std::vector<Favourites::Action> Favourites::unstored() const
{
    const std::lock_guard<std::mutex> guard (lock);
    return actions;
}
