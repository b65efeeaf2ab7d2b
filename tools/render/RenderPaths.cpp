#include "RenderPaths.h"

#include <cerrno>
#include <cstring>

#include <sys/stat.h>

namespace RenderPaths
{
juce::String refusal (const juce::String& typed, bool writing)
{
    const auto because = [&typed] (int error) { return typed + ": " + juce::String (std::strerror (error)); };

    // A relative name is the working folder's, as juce::File::getCurrentWorkingDirectory takes it.
    struct stat info;
    if (::stat (typed.toRawUTF8(), &info) != 0 && errno == ENOTDIR)
        return because (ENOTDIR);

    const auto last = typed.fromLastOccurrenceOf ("/", false, false);
    if (writing && typed.containsChar ('/') && (last.isEmpty() || last == "." || last == ".."))
        return because (EISDIR);
    return {};
}

bool sameFile (const juce::File& a, const juce::File& b)
{
    struct stat first, second;
    return ::stat (a.getFullPathName().toRawUTF8(), &first) == 0 && ::stat (b.getFullPathName().toRawUTF8(), &second) == 0
           && first.st_dev == second.st_dev && first.st_ino == second.st_ino;
}
} // namespace RenderPaths
