#pragma once

// Changes to the user's files that happen whole or not at all: a preset or the settings file is
// never left half written by a full disk, a quota or a crash, and a file kept aside never takes
// the place of another.

#include "presets/FileStamp.h"

#include <juce_core/juce_core.h>

#include <string_view>

struct AtomicFile
{
    // Why a replace failed.
    enum class Failure
    {
        passing, // out of descriptors or memory, a full disk or quota, a failed write: may pass
        refused  // the folder cannot be written: read-only, or not the user's
    };

    // Writes the bytes to a new hidden file beside the target, checks every write, syncs them
    // to disk and only then renames the new file over the target, which keeps its mode. On any
    // failure the target is as it was, the new file is gone, and `failure`, when given, says why.
    // When `stamp` is given, it receives the stamp of the file written, as it stands at the
    // target, or an invalid one when another file has already taken its place.
    static bool replace (const juce::File& target, const void* data, size_t size, FileStamp* stamp = nullptr,
                         Failure* failure = nullptr);

    // Renames the file to the destination only while nothing bears that name: an existing file
    // there is never replaced. False when the destination is taken or the move fails.
    static bool moveWithoutReplacing (const juce::File& file, const juce::File& destination);

    // Whether a file name is one that replace() gives its new files: a save killed midway
    // leaves it behind.
    static bool isTemporaryName (std::string_view name);
};
