#pragma once

// One arpeggio mode: how the held notes are ordered into a pattern. The table holds every mode
// the arpeggiator can play; the instrument offers five of them through its play-mode parameter.

#include <cstdint>
#include <initializer_list>
#include <string>
#include <vector>

struct ArpMode
{
    enum Flag : int32_t
    {
        Reverse = 1,
        Bounce = 2,
        BounceKeepEnds = 4
    };

    // Ordering algorithms; the numbers are stable.
    enum Algorithm : int32_t
    {
        arrival = 0,
        ascending = 1,
        converge = 2,
        walkUp = 3,
        climbUp = 4,
        pinky = 5,
        thumb = 6,
        trance = 7,
        tranceUp = 8,
        cascade = 9,
        leapfrog = 10,
        continueUp = 11,
        pedalWalk = 12,
        gratitude = 13,
        ternarium = 14,
        random = 15,
        randomOther = 16,
        randomOnce = 17
    };

    ArpMode (std::string name, int32_t algorithm, std::initializer_list<int32_t> flagList = {}, int32_t noteCount = 0);

    bool has (Flag flag) const noexcept { return (flags & flag) != 0; }

    int32_t algorithm;
    std::string name;
    int32_t flags = 0;
    int32_t noteCount; // extra notes per group, for the trance algorithms

    // All 26 modes, in table order.
    static const std::vector<ArpMode>& table();

    // The instrument's play-mode list, indexed by "ArpeggiatorPlayMode": Normal, Up, Down,
    // Up & Down, Random.
    static std::vector<ArpMode> playModes();

    static const ArpMode* find (const std::string& name);
};
