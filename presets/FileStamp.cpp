/*
 * Fills a FileStamp from stat or fstat on POSIX systems, and from JUCE's file queries on Windows.
 * Any failed call returns a default stamp, whose valid flag is false.
 */
#include "presets/FileStamp.h"

#if ! JUCE_WINDOWS
 #include <sys/stat.h>

namespace
{
juce::int64 nanoseconds (const timespec& t)
{
    // Whole seconds times 10^9 plus the nanosecond part: 2 s and 500 ns give 2,000,000,500.
    return (juce::int64) t.tv_sec * 1000000000 + (juce::int64) t.tv_nsec;
}

FileStamp stampOf (const struct stat& info)
{
    FileStamp stamp;
    stamp.device = (juce::uint64) info.st_dev;
    stamp.inode = (juce::uint64) info.st_ino;
    stamp.size = (juce::int64) info.st_size;
   #if JUCE_MAC || JUCE_IOS
    stamp.modified = nanoseconds (info.st_mtimespec);
    stamp.changed = nanoseconds (info.st_ctimespec);
   #else
    stamp.modified = nanoseconds (info.st_mtim);
    stamp.changed = nanoseconds (info.st_ctim);
   #endif
    stamp.valid = true;
    return stamp;
}
} // namespace

FileStamp FileStamp::of (const juce::File& file)
{
    struct stat info;
    return ::stat (file.getFullPathName().toRawUTF8(), &info) == 0 ? stampOf (info) : FileStamp();
}

FileStamp FileStamp::ofOpenFile (int descriptor)
{
    struct stat info;
    return ::fstat (descriptor, &info) == 0 ? stampOf (info) : FileStamp();
}

#else

// Windows: JUCE's times are in milliseconds there, and a file has no inode to show.
FileStamp FileStamp::of (const juce::File& file)
{
    FileStamp stamp;
    if (! file.existsAsFile())
        return stamp;
    stamp.size = file.getSize();
    // Scaled to nanoseconds to keep the unit of the POSIX path; device and inode stay 0 here.
    stamp.modified = file.getLastModificationTime().toMilliseconds() * 1000000;
    stamp.changed = file.getCreationTime().toMilliseconds() * 1000000;
    stamp.valid = true;
    return stamp;
}

#endif
