/*
 * Holds the full arpeggio mode table as a function-local static built on first use. find looks a
 * mode up there by exact name, and playModes copies five modes out of it in list order.
 */
#include "engine/midi/ArpMode.h"

#include <utility>

ArpMode::ArpMode (std::string modeName, int32_t modeAlgorithm, std::initializer_list<int32_t> flagList, int32_t extraNotes)
    : algorithm (modeAlgorithm), name (std::move (modeName)), noteCount (extraNotes)
{
    // The flags are ORed into one mask, so { Reverse, Bounce } gives 3.
    for (auto f : flagList)
        flags |= f;
}

const std::vector<ArpMode>& ArpMode::table()
{
    static const std::vector<ArpMode> modes {
        { "Normal", arrival },
        { "Reversed", arrival, { Reverse } },
        { "Up", ascending },
        { "Down", ascending, { Reverse } },
        { "Up & Down", ascending, { Bounce } },
        { "Down & Up", ascending, { Reverse, Bounce } },
        { "Walk Up", walkUp },
        { "Climb Up", climbUp },
        { "Converge", converge },
        { "Diverge", converge, { Reverse } },
        { "Converge & Diverge", converge, { Bounce } },
        { "Random", random },
        { "Random Other", randomOther },
        { "Random Once", randomOnce },
        { "Pinky", pinky },
        { "Thumb", thumb },
        { "Trance 3", trance, {}, 2 },
        { "Trance 4", trance, {}, 3 },
        { "Trance 3 Up", tranceUp, {}, 2 },
        { "Trance 4 Up", tranceUp, {}, 3 },
        { "Cascade", cascade },
        { "Leapfrog", leapfrog },
        { "Continue", continueUp },
        { "Pedal Walk", pedalWalk },
        { "Gratitude", gratitude },
        { "Ternarium", ternarium },
    };
    return modes;
}

const ArpMode* ArpMode::find (const std::string& modeName)
{
    // The search is linear and matches the exact name, case included. It returns nullptr when
    // nothing matches; the pointer stays valid for the program's life because the table is static.
    for (const auto& m : table())
        if (m.name == modeName)
            return &m;
    return nullptr;
}

std::vector<ArpMode> ArpMode::playModes()
{
    std::vector<ArpMode> list;
    // Each name must match a table entry exactly, since the result of find is dereferenced
    // unchecked.
    for (const char* modeName : { "Normal", "Up", "Down", "Up & Down", "Random" })
        list.push_back (*find (modeName));
    return list;
}
