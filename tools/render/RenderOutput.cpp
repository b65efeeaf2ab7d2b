#include "RenderOutput.h"

#include "RenderPaths.h"

#include "presets/AtomicFile.h"
#include "presets/Utf8Validator.h"

#include <cerrno>
#include <cstdio>
#include <cstring>
#include <string>
#include <utility>

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

namespace
{
juce::String because (const juce::String& what, int error)
{
    return what + ": " + juce::String (std::strerror (error));
}

// The folders a name passes through, made one by one by the name's own text, so that each is
// where the system finds it: "renders/../mixes/take.wav" makes mixes beside the folder renders
// links to. False, with errno, for one that is not there and cannot be made.
bool makeFolders (const std::string& name)
{
    for (auto slash = name.find ('/', 1); slash != std::string::npos; slash = name.find ('/', slash + 1))
        if (::mkdir (name.substr (0, slash).c_str(), 0777) != 0 && errno != EEXIST)
            return false;
    return true;
}
} // namespace

RenderOutput::RenderOutput (const juce::String& outputName) : name (outputName) {}

RenderOutput::~RenderOutput()
{
    if (descriptor >= 0)
        ::close (descriptor);
}

bool RenderOutput::open (juce::String& error)
{
    if (name == "-")
    {
        kind = Kind::standardOutput;
        descriptor = ::fcntl (STDOUT_FILENO, F_DUPFD_CLOEXEC, STDERR_FILENO + 1);
        if (descriptor < 0 || ::dup2 (STDERR_FILENO, STDOUT_FILENO) < 0)
        {
            error = because (describe(), errno);
            return false;
        }
        return true;
    }

    const auto* path = name.toRawUTF8();
    struct stat info;
    if (::lstat (path, &info) != 0)
    {
        if (errno == ENOENT) // a new file, in folders made as needed
            return true;
        error = because (name, errno);
        return false;
    }
    // As cp does: a link that leads nowhere may have been left to catch what is written there.
    if (::stat (path, &info) != 0)
    {
        error = errno == ENOENT ? name + " is a link that leads to nothing; it is not written through" : because (name, errno);
        return false;
    }
    if (S_ISDIR (info.st_mode))
    {
        error = because (name, EISDIR);
        return false;
    }
    kind = S_ISREG (info.st_mode) ? Kind::file : Kind::stream;
    return true;
}

bool RenderOutput::isFile (const juce::String& input) const
{
    struct stat out, in;
    const bool found = kind == Kind::standardOutput ? ::fstat (descriptor, &out) == 0 : ::stat (name.toRawUTF8(), &out) == 0;
    return found && ::stat (input.toRawUTF8(), &in) == 0 && out.st_dev == in.st_dev && out.st_ino == in.st_ino;
}

bool RenderOutput::write (const void* data, size_t size, juce::String& error)
{
    const auto* bytes = static_cast<const char*> (data);
    int why = 0;
    if (kind == Kind::file)
    {
        const auto target = makeFolders (name.toStdString()) ? RenderPaths::resolve (name) : std::string();
        if (target.empty())
            why = errno;
        // juce::File holds text: a link's target that is no UTF-8 would name another file.
        else if (! Utf8Validator::isValid (target.data(), target.size()))
            why = EILSEQ;
        else
        {
            // A failed replace leaves errno as its failing call set it.
            errno = 0;
            if (! AtomicFile::replace (juce::File (juce::String::fromUTF8 (target.data(), (int) target.size())), bytes, size))
                why = errno != 0 ? errno : EIO;
        }
    }
    else
    {
        // Opened as it stands, never created: it was a pipe, a terminal or a device when looked at.
        const int stream = kind == Kind::standardOutput ? std::exchange (descriptor, -1)
                                                        : ::open (name.toRawUTF8(), O_WRONLY | O_NOCTTY | O_CLOEXEC);
        std::FILE* file = stream >= 0 ? ::fdopen (stream, "wb") : nullptr;
        if (file == nullptr)
        {
            why = errno;
            if (stream >= 0)
                ::close (stream);
        }
        else
        {
            // A full disk or a file size limit may take part of the bytes and refuse the rest.
            errno = 0;
            if (std::fwrite (bytes, 1, size, file) != size)
                why = errno != 0 ? errno : EIO;
            // What stdio still holds is written at the close, and a file on a network share may
            // report a failed write only then.
            if (std::fclose (file) != 0 && why == 0)
                why = errno;
        }
    }

    if (why != 0)
        error = "cannot write " + because (describe(), why);
    return why == 0;
}

juce::String RenderOutput::describe() const
{
    return name == "-" ? juce::String ("standard output") : name;
}
