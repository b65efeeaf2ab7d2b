#pragma once

// The orders of the preset list and of the directory list.

class Preset;
class PresetDirectory;

// DEFAULT first, then by name (case-sensitive, by code point). A user preset saved under the
// name of another preset comes first among equal names, so that looking a name up finds what
// the user saved.
bool comparePresets (const Preset* a, const Preset* b);

// By kind (ALL, USER, FAVOURITES, packs), vendor packs before other packs, then by name.
bool compareDirectories (const PresetDirectory* a, const PresetDirectory* b);
