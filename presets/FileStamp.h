#pragma once

// What tells one state of a file apart from another without reading it: which file its name
// leads to (device and inode), its size, and its modification and change times to the
// nanosecond. JUCE gives modification times in whole seconds on Linux: a preset saved twice
// within one second, or two files of one size and time renamed into each other's names, looked
// unchanged. The change time is the system's own (no program can set it back), so a file written
// in place and given its old modification time again shows too. A file written in place twice
// within one tick of the file system's clock, at the same size, still looks the same.

#include <juce_core/juce_core.h>

struct FileStamp
{
    juce::uint64 device = 0, inode = 0;
    juce::int64 size = 0;
    juce::int64 modified = 0, changed = 0; // nanoseconds since 1970
    bool valid = false;                    // false when the name leads to nothing

    // Of the file the name leads to, through a link as a read would go.
    static FileStamp of (const juce::File& file);

   #if ! JUCE_WINDOWS
    static FileStamp ofOpenFile (int descriptor);
   #endif

    bool isSameFileAs (const FileStamp& other) const noexcept
    {
        return valid && other.valid && device == other.device && inode == other.inode;
    }

    // An invalid stamp equals none: a file that could not be looked at is never taken as known.
    bool operator== (const FileStamp& other) const noexcept
    {
        return isSameFileAs (other) && size == other.size && modified == other.modified && changed == other.changed;
    }
    bool operator!= (const FileStamp& other) const noexcept { return ! (*this == other); }
};
