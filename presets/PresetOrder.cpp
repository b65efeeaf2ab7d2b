/*
 * Gives the strict orderings that the preset list and the directory list are sorted by. Each
 * comparator tries a chain of keys in turn and decides on the first key that differs.
 */
#include "presets/PresetOrder.h"

#include "presets/Preset.h"
#include "presets/PresetDirectory.h"

bool comparePresets (const Preset* a, const Preset* b)
{
    const bool aDefault = a->kind == defaultState;
    const bool bDefault = b->kind == defaultState;
    if (aDefault != bDefault)
        return aDefault;

    const int byName = a->name.compare (b->name);
    if (byName != 0)
        return byName < 0;

    // This is true only for a user file against a non-user file, so two equal entries never both
    // compare less.
    return a->kind == userFile && b->kind != userFile;
}

bool compareDirectories (const PresetDirectory* a, const PresetDirectory* b)
{
    // The order follows the numeric values of the pack kinds.
    if (a->packInfo.kind != b->packInfo.kind)
        return a->packInfo.kind < b->packInfo.kind;
    if (a->packInfo.vendorPack != b->packInfo.vendorPack)
        return a->packInfo.vendorPack;
    return a->name.compare (b->name) < 0;
}
