#pragma once

// The render tool's input and output names, checked as the system takes them. juce::File keeps a
// tidied path: it drops a trailing "/" and resolves "." and ".." by their text, so "take.txt/"
// would be read or written as take.txt, where the system refuses it. And a name is not a file:
// a link, a hard link or another path may lead to the input, which writing the output there
// would overwrite.

#include <juce_core/juce_core.h>

namespace RenderPaths
{
// Why the system refuses a name as typed, for reading or for writing a file (the name and the
// system's reason, "take.txt/: Not a directory"); empty when it does not. A name that passes
// through a file is never one (ENOTDIR), and a name that ends in a folder ("out.wav/", "x/.")
// is none to write a file at (EISDIR). A folder or nothing named for reading is left to the
// reading, which refuses it as it does without the "/".
juce::String refusal (const juce::String& typed, bool writing);

// True when both name one existing file, by the same path or another: same device and inode.
bool sameFile (const juce::File& a, const juce::File& b);
} // namespace RenderPaths
