/*
 * Walks the archive's entries once, in archive order, and keeps only those under "Presets/" that
 * are a folder one level down or a file two levels down, turning each into a FactoryArchiveEntry.
 * A pack's packFolder entry is emitted the first time any entry of that pack turns up, tracked
 * through packsSeen, so it always comes before the pack's files even when the archive holds no
 * folder entry for it. Pack and preset names are upper-cased; the preset suffix is matched in any
 * case, while "packInfo.plist" and "packImage.png" must match exactly.
 */
#include "presets/FactoryArchive.h"

#include "presets/LetterCase.h"

namespace
{
const juce::String root ("Presets/");

bool isPlainComponent (const juce::String& component)
{
    return component.isNotEmpty() && component != "." && component != "..";
}

bool isReservedPackName (const juce::String& upperName)
{
    return upperName == "ALL" || upperName == "USER" || upperName == "FAVOURITES";
}
} // namespace

std::vector<FactoryArchiveEntry> listFactoryArchive (juce::ZipFile& archive, const juce::String& extension)
{
    std::vector<FactoryArchiveEntry> result;
    juce::StringArray packsSeen;
    const auto presetSuffix = "." + extension;

    // Adds a pack once; its index is that of the first entry seen for it, which is a file's own
    // index when no folder entry precedes it.
    auto notePack = [&] (const juce::String& packName, int index) {
        if (packsSeen.contains (packName))
            return;
        packsSeen.add (packName);
        FactoryArchiveEntry folder;
        folder.kind = FactoryArchiveEntry::packFolder;
        folder.index = index;
        folder.packName = packName;
        result.push_back (folder);
    };

    for (int i = 0; i < archive.getNumEntries(); ++i)
    {
        const auto* entry = archive.getEntry (i);
        if (entry == nullptr || entry->isSymbolicLink)
            continue;

        const auto& path = entry->filename;
        // Backslashes are refused outright so that no entry can name a separator that "/"
        // tokenising would miss.
        if (! path.startsWith (root) || path.containsChar ('\\'))
            continue;

        const auto rest = path.substring (root.length());
        juce::StringArray parts;
        parts.addTokens (rest, "/", "");
        const bool isFolder = rest.endsWithChar ('/');
        // Tokens keep empty pieces, so "BASS/" gives "BASS" and a trailing "", dropped here;
        // "Presets/BASS/x.nbprs" gives "BASS" and "x.nbprs", while "Presets//x" gives an empty
        // first part that isPlainComponent later refuses.
        if (isFolder)
            parts.remove (parts.size() - 1);

        if (parts.isEmpty() || parts.size() > 2 || (isFolder && parts.size() != 1) || (! isFolder && parts.size() != 2))
            continue;
        if (! isPlainComponent (parts[0]) || (parts.size() == 2 && ! isPlainComponent (parts[1])))
            continue;

        const auto packName = upperCase (parts[0]);
        // Compared after upper-casing, so "user" or "All" is refused as well.
        if (isReservedPackName (packName))
            continue;

        notePack (packName, i);
        if (isFolder)
            continue;

        FactoryArchiveEntry file;
        file.index = i;
        file.packName = packName;
        file.size = entry->uncompressedSize;

        const auto& fileName = parts[1];
        // The length test skips a file named only ".nbprs", which would otherwise give an empty
        // preset name.
        if (fileName.length() > presetSuffix.length() && endsWithIgnoringCase (fileName, presetSuffix))
        {
            file.kind = FactoryArchiveEntry::preset;
            file.presetName = upperCase (fileName.dropLastCharacters (presetSuffix.length()));
        }
        else if (fileName == "packInfo.plist")
            file.kind = FactoryArchiveEntry::packInfo;
        else if (fileName == "packImage.png")
            file.kind = FactoryArchiveEntry::packImage;
        else
            continue;

        result.push_back (file);
    }
    return result;
}
