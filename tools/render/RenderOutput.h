#pragma once

// Where the render tool puts its WAV file. "-" is standard output; any other name means what the
// system makes of it, as a shell's redirection would: relative to the working folder, ".." after a
// link leads to the parent of where the link points (never back to the link's own folder), a
// link to a file is written through, and "~" is a name like any other (a shell expands it
// before the tool sees it; quoted, it stays a name). juce::File would tidy every one of these by
// its text.
//
// A name that leads to a regular file, or to nothing yet, is written whole or not at all: beside
// the file it leads to, and renamed over it once every byte is on disk, so a full disk or a file
// size limit leaves an earlier file of that name as it was. A name that leads to a pipe, a
// terminal or a device (/dev/stdout into a pipe, /dev/null) is written to as a stream, and so
// is standard output: there the header, written first, already states the length, since the
// whole render is in memory before a byte is written.

#include <juce_core/juce_core.h>

class RenderOutput
{
public:
    explicit RenderOutput (const juce::String& name);
    ~RenderOutput();

    RenderOutput (const RenderOutput&) = delete;
    RenderOutput& operator= (const RenderOutput&) = delete;

    // Before anything is rendered: false, with the reason, for a name that can take no WAV file
    // (a folder, a link that leads nowhere). Standard output is kept for the WAV from here on;
    // whatever else the process prints there (JUCE, a loaded plug-in) goes to standard error.
    bool open (juce::String& error);

    // True when the output is the file the input names, by whatever name: device and inode.
    bool isFile (const juce::String& input) const;

    // Writes the whole file, making the folders its name needs. Every write and the close are
    // checked; false, with the system's reason, when any fails.
    bool write (const void* data, size_t size, juce::String& error);

    // The output for messages: its name as given, or "standard output".
    juce::String describe() const;

private:
    enum class Kind
    {
        standardOutput,
        stream,
        file
    };

    juce::String name;
    Kind kind = Kind::file;
    int descriptor = -1; // standard output, moved out of the way of stray prints
};
