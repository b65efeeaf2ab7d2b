/*
 * Checks and resolves names with stat, lstat and realpath applied to the text exactly as typed, so
 * the system decides what a name leads to.
 */
#include "RenderPaths.h"

#include <cerrno>
#include <cstdlib>
#include <cstring>
#include <memory>

#include <sys/stat.h>

namespace RenderPaths
{
juce::String refusal (const juce::String& typed, bool writing)
{
    const auto because = [&typed] (int error) { return typed + ": " + juce::String (std::strerror (error)); };

    // A relative name is the working folder's, as the system takes it.
    struct stat info;
    // ENOTDIR means some part of the name is not a folder, as in "take.txt/".
    if (::stat (typed.toRawUTF8(), &info) != 0 && errno == ENOTDIR)
        return because (ENOTDIR);

    const auto last = typed.fromLastOccurrenceOf ("/", false, false);
    // "out.wav/" leaves an empty last part, and "x/." leaves ".". A name without "/" is not
    // checked here.
    if (writing && typed.containsChar ('/') && (last.isEmpty() || last == "." || last == ".."))
        return because (EISDIR);
    return {};
}

std::string resolve (const juce::String& typed)
{
    const std::string name = typed.toStdString();
    std::string folder = name, leaf;
    struct stat info;
    // A name that exists is resolved whole, links included. A missing one is resolved through its
    // folder, with the last part appended.
    if (::lstat (name.c_str(), &info) != 0)
    {
        if (errno != ENOENT)
            return {};
        const auto slash = name.rfind ('/');
        // "take.wav" gives folder ".", "/x" gives "/", and "a/b" gives "a".
        folder = slash == std::string::npos ? "." : slash == 0 ? "/" : name.substr (0, slash);
        leaf = name.substr (slash == std::string::npos ? 0 : slash + 1);
    }

    const std::unique_ptr<char, decltype (&std::free)> real (::realpath (folder.c_str(), nullptr), &std::free);
    if (real == nullptr)
        return {};
    std::string path = real.get();
    if (! leaf.empty())
        path += (path.back() == '/' ? "" : "/") + leaf;
    return path;
}
} // namespace RenderPaths
