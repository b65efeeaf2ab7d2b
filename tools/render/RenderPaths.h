#pragma once

// The render tool's names, taken as the system takes them, never by their text. juce::File keeps
// a tidied path: it drops a trailing "/", resolves "." and ".." by their text and reads a leading
// "~" as the home folder. So "take.txt/" would be read or written as take.txt, where the system
// refuses it; "renders/../take.wav" would be the working folder's, where the system goes to the
// parent of wherever renders links to; and a quoted '~/take.wav' would land in the home folder.

#include <juce_core/juce_core.h>

#include <string>

namespace RenderPaths
{
// Why the system refuses a name as typed, for reading or for writing a file (the name and the
// system's reason, "take.txt/: Not a directory"); empty when it does not. A name that passes
// through a file is never one (ENOTDIR), and a name that ends in a folder ("out.wav/", "x/.")
// is none to write a file at (EISDIR). A folder or nothing named for reading is left to the
// reading, which refuses it as it does without the "/".
juce::String refusal (const juce::String& typed, bool writing);

// The absolute path of what a name leads to, every link followed and every ".." taken as the
// system takes them; a name that is not there yet stands in the folder its text leads to. Empty,
// with errno set, when that folder cannot be found.
std::string resolve (const juce::String& typed);
} // namespace RenderPaths
