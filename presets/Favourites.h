#pragma once

// The stars of one instance's preset library. Every instance of the plug-in, in one process or in
// several, shares the stored favourites: a list of one line per starred preset, its directory's
// name, "/" and its name, and beside it a table of when each preset's star was last clicked.
//
// A click on a star is an action, this preset's star on or off at a time, kept until it is stored,
// and stored as it is: it adds the preset's line to the stored list or takes it out, and leaves
// every other line as it stands, whoever wrote it; unless the table holds a later click for that
// preset, whichever process made it. So the last click is what stays, whatever order the stores
// of several processes land in. A cleared star stays in the table, cleared at its time, so an
// older click to set it does not bring it back.
//
// The release before this one reads and writes only the list, and leaves the table as it finds it.
// The list therefore says which stars are on, and a line it changed since (the table's mark of on
// or off disagrees with the list) keeps that change, counted as made at the table's time: a click
// of this release made later wins over it, an earlier one does not. Such a change carries no time
// of its own, so between the two releases the store that lands last wins, as before.
//
// Clicks are stamped in microseconds of the system's time, but never earlier than a stamp read or
// stored in this process: a clock stepped back loses no click.
//
// The stars shown are those last read (or last stored), with this instance's actions not stored
// yet on top where they are not older than what was read.
//
// Threads: clicks and re-reads on the message thread (or a host's thread of its own), stores
// reported on the settings file's writer thread; every operation takes the object's own lock.
// Reads and stores carry the number of stores of the process they hold at least, so a re-read
// that began before a store and ends after it does not show the older text.

#include "presets/Preset.h"

#include <juce_core/juce_core.h>

#include <atomic>
#include <map>
#include <mutex>
#include <optional>
#include <set>
#include <vector>

class Favourites
{
public:
    struct Action
    {
        juce::uint64 tag = 0; // this object's number for it
        juce::String line;    // "DIRECTORY/NAME"
        bool on = false;
        juce::int64 stamp = 0; // when it was clicked
    };

    // What is stored: the list, and the table of the last click on each line (one line each,
    // "<microseconds since 1970> <+ or -><DIRECTORY/NAME>", at most `maximumClicks` of them, the
    // oldest left out first).
    struct Stored
    {
        juce::String list, clicks;
    };
    static constexpr int maximumClicks = 1000;

    // A preset's line; presets of one line (user files whose names differ only in case) share
    // one star.
    static juce::String lineOf (const Preset& preset);

    // The action applied to the stored favourites; nothing changes when the table holds a later
    // click on that line. False then.
    static bool apply (Stored& stored, const Action& action);

    // The list alone once the action is applied to it, whatever the table holds: what the
    // release before this one stores.
    static juce::String applied (const juce::String& list, const Action& action);

    // Records a click, to be queued for storing.
    Action act (const juce::String& line, bool on);

    // What a re-read found stored; `version`, when known, the process's stores it holds at least.
    void read (const Stored& stored, std::optional<juce::uint64> version);

    // What a store wrote (`version`: the process's stores up to it), and this instance's actions
    // among those it stored (whether they changed it or were older than what it held).
    void stored (const Stored& stored, juce::uint64 version, const std::vector<juce::uint64>& tags);

    // The lines starred now: those read or stored, with the actions not stored yet on top.
    std::set<juce::String> starred() const;

    // True, once, after a store changed what is to be shown.
    bool takeStored() { return storedSinceShown.exchange (false); }

    std::vector<Action> unstored() const;

private:
    void take (const Stored& stored);

    mutable std::mutex lock;
    std::set<juce::String> lines;                // as last read or stored
    std::map<juce::String, juce::int64> stamps;  // the time of each line's last click stored
    std::vector<Action> actions;                 // not stored yet, in click order
    std::map<juce::String, Action> pending;      // the last of those for each line
    juce::uint64 nextTag = 1;
    juce::uint64 version = 0;
    std::atomic<bool> storedSinceShown { false };
};
