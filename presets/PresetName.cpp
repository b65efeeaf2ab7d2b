/*
 * Checks a typed preset name by trimming it and running fixed refusal checks in order, stopping at
 * the first that fails. The returned check always holds the trimmed name, so the caller can show
 * the reason and keep what was typed. The final length check counts the name, a dot and the
 * extension in UTF-8 bytes.
 */
#include "presets/PresetName.h"

#include "presets/LetterCase.h"

PresetNameCheck checkUserPresetName (const juce::String& typedName, const juce::String& extension)
{
    PresetNameCheck check;
    check.name = typedName.trim();
    const auto& name = check.name;

    // Stores the reason on the shared check and returns it, so a refused result still carries the
    // trimmed name.
    auto refuse = [&check] (const char* reason) {
        check.error = reason;
        return check;
    };

    if (name.isEmpty())
        return refuse ("Please enter a name for the preset.");
    // Compared after upper-casing, so "default" and "Default" are refused as well.
    if (upperCase (name) == "DEFAULT")
        return refuse ("DEFAULT is the name of the built-in default preset; please choose another name.");
    if (name.containsAnyOf ("/\\"))
        return refuse ("A preset name cannot contain / or \\.");
    if (name.contains (".."))
        return refuse ("A preset name cannot contain \"..\".");
    if (name.startsWithChar ('.'))
        return refuse ("A preset name cannot start with a dot.");
    if (name.containsAnyOf ("<>:\"|?*"))
        return refuse ("A preset name cannot contain any of < > : \" | ? *.");

    // Walks by code point, not by byte, so multi-byte UTF-8 characters are tested whole.
    for (auto p = name.getCharPointer(); ! p.isEmpty();)
    {
        const auto c = p.getAndAdvance();
        // Refuses C0 controls (below 0x20) and DEL together with the C1 range, 0x7F to 0x9F.
        if (c < 0x20 || (c >= 0x7F && c < 0xA0))
            return refuse ("A preset name cannot contain control characters.");
    }

    // File names hold at most 255 bytes on the file systems the product runs on.
    if (name.getNumBytesAsUTF8() + 1 + extension.getNumBytesAsUTF8() > 255)
        return refuse ("The preset name is too long.");

    return check;
}
