#include "presets/DataFolders.h"

#include "presets/AtomicFile.h"
#include "presets/RegularFile.h"
#include "presets/Utf8Validator.h"

#if ! JUCE_WINDOWS
 #include <dirent.h>
 #include <fcntl.h>
 #include <sys/stat.h>
 #include <unistd.h>
#endif

#include <cstring>
#include <ctime>

namespace
{
const char* const makerFolder = "VORKAL";
const char* const productFolder = "VORKAL Brimtal";

#if JUCE_LINUX || JUCE_BSD
// JUCE finds these folders in ~/.config/user-dirs.dirs, reading the whole file with
// File::readLines whatever it is: as a named pipe it waits for a writer forever, as a link to a
// device it reads until memory runs out. Read here the way JUCE reads it, but only a regular file
// of sane size, opened without waiting, and only UTF-8 text; otherwise the folder is
// ~/<fallback>, as it is when the file names none.
juce::File xdgUserFolder (const char* key, const char* fallback)
{
    constexpr size_t largestUserDirs = 64 << 10; // a desktop writes a few hundred bytes

    const auto home = juce::File::getSpecialLocation (juce::File::userHomeDirectory);
    const auto read = RegularFile::read (home.getChildFile (".config/user-dirs.dirs"), largestUserDirs);
    if (read.status == RegularFile::Status::loaded
        && Utf8Validator::isValid (static_cast<const char*> (read.data.getData()), read.data.getSize()))
    {
        for (const auto& entry : juce::StringArray::fromLines (read.data.toString()))
        {
            // XDG_DOCUMENTS_DIR="$HOME/Documents"
            const auto line = entry.trimStart();
            if (! line.startsWith (key))
                continue;
            const auto path = line.replace ("$HOME", home.getFullPathName()).fromFirstOccurrenceOf ("=", false, false).trim().unquoted();
            if (juce::File::isAbsolutePath (path) && juce::File (path).isDirectory())
                return juce::File (path);
        }
    }
    return home.getChildFile (fallback);
}
#endif

juce::File userBaseFolder()
{
    auto documents = userFolder (juce::File::userDocumentsDirectory);
    if (documents.getFullPathName().isEmpty())
        documents = juce::File::getSpecialLocation (juce::File::userHomeDirectory);
    return documents;
}

enum class EntryKind
{
    file,
    folder
};

// A save still writing its temporary file keeps changing it: ten minutes is far longer than any
// save takes.
constexpr std::time_t leftoverAge = 10 * 60;

#if ! JUCE_WINDOWS
// Only a regular file itself, looked at and removed by its name in the folder being listed: a
// link of that name (and whatever it leads to) stays as it is.
void removeIfLeftOver (int folder, const char* name)
{
    struct stat info;
    if (AtomicFile::isTemporaryName (name) && ::fstatat (folder, name, &info, AT_SYMLINK_NOFOLLOW) == 0
        && S_ISREG (info.st_mode) && info.st_mtime < std::time (nullptr) - leftoverAge)
        ::unlinkat (folder, name, 0);
}
#else
void removeLeftoversIn (const juce::File& folder)
{
    const auto oldest = juce::Time::getCurrentTime() - juce::RelativeTime::seconds ((double) leftoverAge);
    for (const auto& file : folder.findChildFiles (juce::File::findFiles, false, ".saving-*.tmp"))
        if (AtomicFile::isTemporaryName (file.getFileName().toStdString()) && ! file.isSymbolicLink()
            && file.getLastModificationTime() < oldest)
            file.deleteFile();
}
#endif

// Windows gives JUCE its file names in UTF-16, which JUCE converts safely. Elsewhere a name is
// whatever bytes the file system took, and JUCE's own listing makes a juce::String of each name
// it meets, so a downloaded file named with an overlong form would corrupt memory before any
// of our code saw it: these folders are listed here, and a name that is not UTF-8 is skipped.
juce::Array<juce::File> listFolder (const juce::File& folder, EntryKind kind, const juce::String& suffix,
                                    SaveLeftovers leftovers = SaveLeftovers::kept)
{
    juce::Array<juce::File> result;
    if (! folder.isDirectory())
        return result;

   #if JUCE_WINDOWS
    if (leftovers == SaveLeftovers::removed)
        removeLeftoversIn (folder);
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
            {
                if (leftovers == SaveLeftovers::removed)
                    removeIfLeftOver (dirfd (dir), name);
                continue; // hidden
            }

            // Only regular files: a pipe, socket or device (or a link to one) would be opened.
            const auto child = childFile (folder, juce::String::fromUTF8 (name, (int) length));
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

juce::File userFolder (juce::File::SpecialLocationType type)
{
   #if JUCE_LINUX || JUCE_BSD
    if (type == juce::File::userDocumentsDirectory)
        return xdgUserFolder ("XDG_DOCUMENTS_DIR", "Documents");
    if (type == juce::File::userDesktopDirectory)
        return xdgUserFolder ("XDG_DESKTOP_DIR", "Desktop");
   #endif
    return juce::File::getSpecialLocation (type);
}

juce::File childFile (const juce::File& folder, const juce::String& name)
{
    return juce::File (juce::File::addTrailingSeparator (folder.getFullPathName()) + name);
}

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

void removeSaveLeftoversIn (const juce::File& folder)
{
   #if JUCE_WINDOWS
    removeLeftoversIn (folder);
   #else
    if (auto* dir = opendir (folder.getFullPathName().toRawUTF8()))
    {
        while (const auto* entry = readdir (dir))
            removeIfLeftOver (dirfd (dir), entry->d_name);
        closedir (dir);
    }
   #endif
}

juce::Array<juce::File> presetFilesIn (const juce::File& folder, const juce::String& extension, SaveLeftovers leftovers)
{
    return listFolder (folder, EntryKind::file, "." + extension, leftovers);
}

juce::Array<juce::File> subfoldersOf (const juce::File& folder)
{
    return listFolder (folder, EntryKind::folder, {});
}
