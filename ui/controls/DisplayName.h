#pragma once

// Parameter IDs and design labels turned into display texts.

#include <string>

// A blank inserted before every capital A to Z but the first character: "FilterCutoff" gives
// "Filter Cutoff", "LFO" gives "L F O".
std::string spaceBeforeCapitals (const std::string& text);

// Letters a to z turned into A to Z; every other byte kept (UTF-8 text passes unchanged).
std::string upperCaseAscii (std::string text);

// A parameter ID as a title: "PitchBendRange" gives "PITCH BEND RANGE", "ADSR" gives "A D S R".
std::string displayNameFromId (const std::string& id);
