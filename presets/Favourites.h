#pragma once

// The stars of one instance's preset library. Every instance of the plug-in, in one process or in
// several, shares the stored favourites: a text of one line per starred preset, its directory's
// name, "/" and its name.
//
// A click on a star is an action, this preset's star on or off, kept in click order until it is
// stored, and stored as it is: each action, in turn, adds the preset's line to the stored text or
// takes it out, and leaves every other line as it stands, whoever wrote it. Nothing is worked out
// by comparing stars with what was read, so the last click is what is stored, whichever instance
// or process made the one before. The stars shown are those last read (or last stored), with this
// instance's actions not stored yet on top.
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
    };

    // A preset's line; presets of one line (user files whose names differ only in case) share
    // one star.
    static juce::String lineOf (const Preset& preset);

    // The stored text once the action is applied to it.
    static juce::String applied (const juce::String& stored, const Action& action);

    // Records a click, to be queued for storing.
    Action act (const juce::String& line, bool on);

    // What a re-read found stored; `version`, when known, the process's stores it holds at least.
    void read (const juce::String& stored, std::optional<juce::uint64> version);

    // What a store wrote (`version`: the process's stores up to it), and this instance's actions
    // among those it stored.
    void stored (const juce::String& text, juce::uint64 version, const std::vector<juce::uint64>& tags);

    // The lines starred now: those read or stored, with the actions not stored yet on top.
    std::set<juce::String> starred() const;

    // True, once, after a store changed what is to be shown.
    bool takeStored() { return storedSinceShown.exchange (false); }

    std::vector<Action> unstored() const;

private:
    void take (const juce::String& stored);

    mutable std::mutex lock;
    std::set<juce::String> lines;         // as last read or stored
    std::vector<Action> actions;          // not stored yet, in click order
    std::map<juce::String, bool> pending; // the last of those for each line
    juce::uint64 nextTag = 1;
    juce::uint64 version = 0;
    std::atomic<bool> storedSinceShown { false };
};
