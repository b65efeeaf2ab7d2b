#pragma once

#include <cstdint>

// Display unit and host kind of a parameter. Code 9 has no name and shows like a plain number.
enum ParameterUnit : int32_t
{
    unitPlain = 0,
    unitInteger = 1,
    unitOnOff = 2,
    unitPercent = 3,
    unitSeconds = 4,
    unitMilliseconds = 5,
    unitDegrees = 6,
    unitRate = 7,
    unitHertz = 8,
    unitDecibels = 10
};

enum ParameterFlags : int32_t
{
    flagDiscrete = 0x02,           // no smoother: applied at once through the kernel's hook
    flagHertzRamp = 0x04,          // a hertz parameter ramps in hertz instead of in notes
    flagDestinationChoice = 0x08,  // chooses a modulation destination
    flagRateInHertz = 0x10,        // a rate shows as a frequency instead of a period
    flagStoredAsText = 0x20,       // presets store the display text
    flagLiveValuePlain = 0x80,     // live value published as the plain value
    flagShowsModulated = 0x100     // always flagged as modulated
};
