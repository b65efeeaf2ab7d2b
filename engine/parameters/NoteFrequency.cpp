/*
 * Converts between note numbers and hertz with single-precision exp and log, clamping the note so
 * that exp stays finite.
 */
#include "engine/parameters/NoteFrequency.h"

#include <cmath>

float noteToFrequency (float note)
{
    if (note <= -1500.0f)
        return 0.0f;
    if (note > 1499.0f)
        note = 1499.0f;
    return 8.175799369812012f * std::exp (note * 0.0577622652053833f);
}

float frequencyToNote (float hertz)
{
    if (hertz > 0.0f)
        return 17.312339782714844f * std::log (hertz * 0.12231220304965973f);
    return -1500.0f;
}
