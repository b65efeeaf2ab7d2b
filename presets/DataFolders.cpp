#include "presets/DataFolders.h"

#include "presets/RegularFile.h"
#include "presets/Utf8Validator.h"

#if ! JUCE_WINDOWS
 #include <dirent.h>
#endif

#include <cstring>

namespace
{
const char* const makerFolder = "VORKAL";
const char* const productFolder = "VORKAL Brimtal";

juce::File userBaseFolder()
{
    auto documents = juce::File::getSpecialLocation (juce::File::userDocumentsDirectory);
    if (documents.getFullPathName().isEmpty())
        documents = juce::File::getSpecialLocation (juce::File::userHomeDirectory);
    return documents;
}

enum class EntryKind
{
    file,
    folder
};

// Windows gives JUCE its file names in UTF-16, which JUCE converts safely. Elsewhere a name is
// whatever bytes the file system took, and JUCE's own listing makes a juce::String of each name
// it meets, so a downloaded file named with an overlong form would corrupt memory before any
// of our code saw it: these folders are listed here, and a name that is not UTF-8 is skipped.
juce::Array<juce::File> listFolder (const juce::File& folder, EntryKind kind, const juce::String& suffix)
{
    juce::Array<juce::File> result;
    if (! folder.isDirectory())
        return result;

   #if JUCE_WINDOWS
    const int what = kind == EntryKind::file ? (juce::File::findFiles | juce::File::ignoreHiddenFiles) : juce::File::findDirectories;
    result = folder.findChildFiles (what, false, "*" + suffix);
   #else
    if (auto* dir = opendir (folder.getFullPathName().toRawUTF8()))
    {
        while (const auto* entry = readdir (dir))
        {
            const char* name = entry->d_name;
            const auto length = std::strlen (name);
            if (std::strcmp (name, ".") == 0 || std::strcmp (name, "..") == 0 || ! Utf8Validator::isValid (name, length))
                continue;
            if (kind == EntryKind::file && name[0] == '.')
                continue; // hidden

            // Only regular files: a pipe, socket or device (or a link to one) would be opened.
            const auto child = folder.getChildFile (juce::String::fromUTF8 (name, (int) length));
            const bool wanted = kind == EntryKind::folder ? child.isDirectory()
                                                          : child.getFileName().endsWithIgnoreCase (suffix) && RegularFile::isRegular (child);
            if (wanted)
                result.add (child);
        }
        closedir (dir);
    }
   #endif

    result.sort();
    return result;
}
} // namespace

bool ensureDirectory (const juce::File& folder)
{
    if (folder.getFullPathName().isEmpty())
        return false;
    if (folder.exists())
        return true;
    return folder.createDirectory().wasOk();
}

juce::File userDataFolder (const juce::String& sub)
{
    auto folder = userBaseFolder();
    juce::StringArray steps { makerFolder, productFolder };
    if (sub.isNotEmpty())
        steps.add (sub);

    for (const auto& step : steps)
    {
        folder = folder.getChildFile (step);
        if (! ensureDirectory (folder))
            return {};
    }
    return folder;
}

juce::File sharedDataFolder (const juce::String& sub)
{
    const auto folder = juce::File::getSpecialLocation (juce::File::commonApplicationDataDirectory)
                            .getChildFile (makerFolder)
                            .getChildFile (productFolder)
                            .getChildFile (sub);
    return folder.isDirectory() ? folder : juce::File();
}

juce::Array<juce::File> presetFilesIn (const juce::File& folder, const juce::String& extension)
{
    return listFolder (folder, EntryKind::file, "." + extension);
}

juce::Array<juce::File> subfoldersOf (const juce::File& folder)
{
    return listFolder (folder, EntryKind::folder, {});
}
