/*
 * Gives directories their names. The fixed kinds take fixed names whatever is given, while a pack
 * folder takes its last path component, upper-cased, and keeps its full path.
 */
#include "presets/PresetDirectory.h"

#include "presets/LetterCase.h"

namespace
{
juce::String fixedDirectoryName (int kind, const juce::String& given)
{
    switch (kind)
    {
        case allDirectory: return "ALL";
        case userDirectoryKind: return "USER";
        case favouritesDirectory: return "FAVOURITES";
        default: return given;
    }
}

juce::String lastPathComponent (const juce::String& path)
{
    // Both separators count: folder paths come from this system or from the other build.
    const int separator = juce::jmax (path.lastIndexOfChar ('\\'), path.lastIndexOfChar ('/'));
    // For "Packs\Bass" the separator is at 5, giving "Bass"; a path without one is its own name.
    return separator < 0 ? path : path.substring (separator + 1);
}
} // namespace

PresetDirectory::PresetDirectory (int kind, juce::String directoryName)
    : PresetObject (fixedDirectoryName (kind, directoryName))
{
    isDirectory = 1;
    packInfo.kind = kind;
}

PresetDirectory::PresetDirectory (juce::String folderPath)
    : PresetObject (upperCase (lastPathComponent (folderPath)))
{
    isDirectory = 1;
    packInfo.kind = packDirectory;
    path = folderPath;
}
