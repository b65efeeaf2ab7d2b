#pragma once

// The entries of a factory preset archive that the preset library reads, in archive order.
//
// Layout: "Presets/", then per pack a folder entry "Presets/<PACK>/" followed by that folder's
// files: the presets ("<name>.<extension>"), "packInfo.plist" and "packImage.png" (PNG or JPEG
// data). Everything else is ignored, and so is every entry that does not lie exactly one or two
// levels below "Presets/" (absolute paths, "..", backslashes, deeper folders, symbolic links) or
// whose pack folder would take the name of a fixed directory.

#include <juce_core/juce_core.h>

#include <vector>

struct FactoryArchiveEntry
{
    enum Kind
    {
        packFolder,
        preset,
        packInfo,
        packImage
    };

    Kind kind = packFolder;
    int index = -1;           // the entry's index in the archive
    juce::String packName;    // the pack folder name, upper-cased
    juce::String presetName;  // presets only: the file name without extension, upper-cased
    juce::int64 size = 0;     // uncompressed size
};

// A pack's files are reported even when the archive has no folder entry for it; the pack's
// packFolder entry is then reported first.
std::vector<FactoryArchiveEntry> listFactoryArchive (juce::ZipFile& archive, const juce::String& extension);
