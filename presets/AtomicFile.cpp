#include "presets/AtomicFile.h"

#include <atomic>

#if JUCE_LINUX || JUCE_MAC || JUCE_BSD
 #include <cerrno>
 #include <cstdio>
 #include <fcntl.h>
 #include <sys/stat.h>
 #include <unistd.h>
#endif

namespace
{
// 64 bits that differ at every call, from any thread: saves run on the message thread and on
// the settings file's writer at once, and juce::Random::getSystemRandom() is not safe across
// threads. A counter, started once from a generator of its own (seeded from the clocks and its
// address), is spread over all 64 bits (splitmix64); a name another process took meanwhile is
// refused by the exclusive creation and another one tried.
juce::uint64 nextNameBits()
{
    static std::atomic<juce::uint64> counter { (juce::uint64) juce::Random().nextInt64() };
    auto z = counter.fetch_add (0x9e3779b97f4a7c15ull) + 0x9e3779b97f4a7c15ull;
    z = (z ^ (z >> 30)) * 0xbf58476d1ce4e5b9ull;
    z = (z ^ (z >> 27)) * 0x94d049bb133111ebull;
    return z ^ (z >> 31);
}

// Hidden, and ending in neither a preset's nor the settings file's extension: no scan lists it.
// Its name does not grow with the target's, so every name the file system takes can be saved:
// ".saving-", 16 hexadecimal digits, ".tmp".
juce::File temporarySibling (const juce::File& target)
{
    return target.getSiblingFile (".saving-" + juce::String::toHexString ((juce::int64) nextNameBits()).paddedLeft ('0', 16) + ".tmp");
}
} // namespace

#if JUCE_LINUX || JUCE_MAC || JUCE_BSD

namespace
{
bool writeAll (int descriptor, const char* data, size_t size)
{
    // A full disk or a file-size limit may take part of a write and refuse the rest.
    while (size > 0)
    {
        const auto n = ::write (descriptor, data, size);
        if (n < 0 && errno == EINTR)
            continue;
        if (n <= 0)
            return false;
        data += n;
        size -= (size_t) n;
    }
    return true;
}

// The rename itself is on disk only once its folder is.
void syncFolder (const juce::File& folder)
{
    const int descriptor = ::open (folder.getFullPathName().toRawUTF8(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    if (descriptor >= 0)
    {
        ::fsync (descriptor);
        ::close (descriptor);
    }
}
} // namespace

bool AtomicFile::replace (const juce::File& target, const void* data, size_t size, FileStamp* stamp, Failure* failure)
{
    // The first error met names the failure.
    int error = 0;
    auto failed = [&error, failure]
    {
        if (failure != nullptr)
            *failure = error == EACCES || error == EPERM || error == EROFS ? Failure::refused : Failure::passing;
        return false;
    };
    auto check = [&error] (bool ok)
    {
        if (! ok && error == 0)
            error = errno;
        return ok;
    };

    juce::File temporary;
    int descriptor = -1;
    for (int attempt = 0; attempt < 8 && descriptor < 0; ++attempt)
    {
        temporary = temporarySibling (target);
        descriptor = ::open (temporary.getFullPathName().toRawUTF8(), O_WRONLY | O_CREAT | O_EXCL | O_NOCTTY | O_CLOEXEC, 0666);
        if (! check (descriptor >= 0) && errno != EEXIST)
            return failed();
        error = 0;
    }
    if (descriptor < 0)
        return failed();

    // A file the user keeps private stays private: the new one takes the old one's rights, and
    // only a new file gets the umask's.
    bool written = true;
    struct stat old;
    if (::stat (target.getFullPathName().toRawUTF8(), &old) == 0 && S_ISREG (old.st_mode))
        written = check (::fchmod (descriptor, old.st_mode & 0777) == 0);

    written = check (writeAll (descriptor, static_cast<const char*> (data), size)) && written;
    written = check (::fsync (descriptor) == 0) && written;
    const auto mine = FileStamp::ofOpenFile (descriptor);
    // Some file systems report a failed write only when the file is closed.
    written = check (::close (descriptor) == 0) && written;

    const auto* path = temporary.getFullPathName().toRawUTF8();
    if (! written || ! check (::rename (path, target.getFullPathName().toRawUTF8()) == 0))
    {
        ::unlink (path);
        return failed();
    }
    syncFolder (target.getParentDirectory());

    // The move changed the file's change time: stamped again, if the name still leads to it.
    if (stamp != nullptr)
    {
        const auto now = FileStamp::of (target);
        *stamp = now.isSameFileAs (mine) ? now : FileStamp();
    }
    return true;
}

bool AtomicFile::moveWithoutReplacing (const juce::File& file, const juce::File& destination)
{
    const auto* from = file.getFullPathName().toRawUTF8();
    const auto* to = destination.getFullPathName().toRawUTF8();

   #if JUCE_LINUX && defined (RENAME_NOREPLACE)
    if (::renameat2 (AT_FDCWD, from, AT_FDCWD, to, RENAME_NOREPLACE) == 0)
        return true;
    if (errno != EINVAL && errno != ENOSYS)
        return false;
   #endif

    // Where the file system cannot rename without replacing: a second name that must be new,
    // then the first removed. A file of another user may refuse the second name.
    if (::link (from, to) == 0)
    {
        if (::unlink (from) == 0)
            return true;
        ::unlink (to);
        return false;
    }
    if (errno == EEXIST)
        return false;

    struct stat info;
    return ::lstat (to, &info) != 0 && errno == ENOENT && ::rename (from, to) == 0;
}

#else

bool AtomicFile::replace (const juce::File& target, const void* data, size_t size, FileStamp* stamp, Failure* failure)
{
    const auto temporary = temporarySibling (target);
    bool written = false;
    {
        juce::FileOutputStream out (temporary);
        if (out.openedOk())
        {
            written = out.write (data, size);
            out.flush(); // flushes the file to disk too
            written = written && out.getStatus().wasOk();
        }
    }
    // A short write does not always report an error.
    written = written && temporary.getSize() == (juce::int64) size;

    if (! written || ! temporary.replaceFileIn (target))
    {
        temporary.deleteFile();
        if (failure != nullptr)
            *failure = target.getParentDirectory().hasWriteAccess() ? Failure::passing : Failure::refused;
        return false;
    }
    if (stamp != nullptr)
        *stamp = FileStamp::of (target);
    return true;
}

bool AtomicFile::moveWithoutReplacing (const juce::File& file, const juce::File& destination)
{
    // JUCE's move deletes what bears the new name first; this looks before it moves.
    return ! destination.exists() && file.moveFileTo (destination);
}

#endif

bool AtomicFile::isTemporaryName (std::string_view name)
{
    // As temporarySibling names them: ".saving-", the random number in lower-case hexadecimal
    // (leading zeros left out), ".tmp".
    constexpr std::string_view prefix = ".saving-", suffix = ".tmp";
    if (name.size() <= prefix.size() + suffix.size() || name.substr (0, prefix.size()) != prefix
        || name.substr (name.size() - suffix.size()) != suffix)
        return false;
    const auto number = name.substr (prefix.size(), name.size() - prefix.size() - suffix.size());
    if (number.size() > 16)
        return false;
    for (const char c : number)
        if (! ((c >= '0' && c <= '9') || (c >= 'a' && c <= 'f')))
            return false;
    return true;
}
