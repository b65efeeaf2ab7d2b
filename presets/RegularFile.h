#pragma once

// Reads files from folders that anyone may fill (the user's preset folders, a shared pack
// folder, the settings folder), where a name that looks like a file may be a named pipe, a
// socket or a device, itself or through a symbolic link. Opening a pipe for reading waits for a
// writer that never comes, and a device may never end, so only regular files are opened: the
// type is looked up first, the file is opened without waiting and its type checked again on the
// open file (it may have been swapped in between). A file is read to its end, whatever size it
// reports (files of the kernel's report 0), and never more than one byte past the given size.

#include <juce_core/juce_core.h>

struct RegularFile
{
    enum class Status
    {
        loaded,
        missing,    // nothing of that name
        notRegular, // a folder, pipe, socket or device, or a file of the kernel's that waits
                    // for data as a device does (/proc/kmsg)
        tooLarge,   // larger than the given size
        unreadable, // refused for good: no permission, or an error of the file itself
        notNow      // a passing failure (out of descriptors or memory, interrupted): it says
                    // nothing of the file, which may read whole when tried again
    };

    Status status = Status::missing;
    juce::MemoryBlock data; // what the file holds, when loaded

    // True for a regular file, or a symbolic link to one; looks, never opens.
    static bool isRegular (const juce::File& file);

    static RegularFile read (const juce::File& file, size_t maximumBytes);

    // True when both names are regular files themselves (a link to one is not) holding the same
    // bytes, however many: compared in pieces, never read whole.
    static bool holdSameBytes (const juce::File& a, const juce::File& b);
};
