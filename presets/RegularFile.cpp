#include "presets/RegularFile.h"

#if JUCE_LINUX || JUCE_MAC || JUCE_BSD
 #include <cerrno>
 #include <fcntl.h>
 #include <sys/stat.h>
 #include <unistd.h>
#endif

#include <algorithm>
#include <cstring>
#include <limits>
#include <vector>

namespace
{
RegularFile withStatus (RegularFile::Status status)
{
    RegularFile result;
    result.status = status;
    return result;
}

#if JUCE_LINUX || JUCE_MAC || JUCE_BSD
// Why an open or a read failed: a large session out of descriptors or memory, or a signal, says
// nothing about the file, and must not have it judged unreadable and set aside.
RegularFile::Status failure (int error)
{
    switch (error)
    {
        case EMFILE:
        case ENFILE:
        case ENOMEM:
        case EINTR:
        case EAGAIN:
            return RegularFile::Status::notNow;
        default:
            return RegularFile::Status::unreadable;
    }
}
#endif
} // namespace

#if JUCE_LINUX || JUCE_MAC || JUCE_BSD

bool RegularFile::isRegular (const juce::File& file)
{
    struct stat info;
    return ::stat (file.getFullPathName().toRawUTF8(), &info) == 0 && S_ISREG (info.st_mode);
}

RegularFile RegularFile::read (const juce::File& file, size_t maximumBytes)
{
    const auto* path = file.getFullPathName().toRawUTF8();
    struct stat info;
    if (::stat (path, &info) != 0)
        return withStatus (errno == ENOENT || errno == ENOTDIR ? Status::missing : failure (errno));
    if (! S_ISREG (info.st_mode))
        return withStatus (Status::notRegular);
    if ((juce::uint64) info.st_size > maximumBytes)
        return withStatus (Status::tooLarge);

    // Without waiting: a pipe swapped in after the look above would otherwise block the open.
    const int descriptor = ::open (path, O_RDONLY | O_NONBLOCK | O_NOCTTY | O_CLOEXEC);
    if (descriptor < 0)
        return withStatus (failure (errno));

    RegularFile result;
    if (::fstat (descriptor, &info) != 0)
        result.status = failure (errno);
    else if (! S_ISREG (info.st_mode))
        result.status = Status::notRegular;
    else if ((juce::uint64) info.st_size > maximumBytes)
        result.status = Status::tooLarge;
    else
    {
        // To the end of the file, whatever size it reports: a file of the kernel's (/proc/cpuinfo)
        // reports 0 and holds text, and a file may grow after the look. One byte past the limit
        // tells that it is too large.
        const size_t limit = maximumBytes < std::numeric_limits<size_t>::max() ? maximumBytes + 1 : maximumBytes;
        constexpr size_t firstPiece = 4096;
        size_t capacity = std::min (limit, std::max ((size_t) info.st_size + 1, firstPiece)); // room to meet the end
        result.data.setSize (capacity);
        result.status = Status::loaded;
        size_t total = 0;
        while (total < limit)
        {
            if (total == capacity)
            {
                capacity = capacity > limit / 2 ? limit : capacity * 2;
                result.data.setSize (capacity);
            }
            const auto n = ::read (descriptor, static_cast<char*> (result.data.getData()) + total, capacity - total);
            if (n == 0)
                break;
            if (n < 0)
            {
                if (errno == EINTR)
                    continue;
                // A file of the kernel's that waits for what it does not hold yet, as a device
                // does, though its type says regular: /proc/kmsg, the kernel's log as a stream.
                result.status = errno == EAGAIN || errno == EWOULDBLOCK ? Status::notRegular : failure (errno);
                break;
            }
            total += (size_t) n;
        }
        if (result.status == Status::loaded && total > maximumBytes)
            result.status = Status::tooLarge;
        result.data.setSize (result.status == Status::loaded ? total : 0);
    }
    ::close (descriptor);
    return result;
}

bool RegularFile::holdSameBytes (const juce::File& a, const juce::File& b)
{
    struct Opened
    {
        explicit Opened (const juce::File& file)
        {
            const auto* path = file.getFullPathName().toRawUTF8();
            // The name itself, never what a link leads to; without waiting, should a pipe stand
            // there by the time it is opened.
            if (::lstat (path, &info) != 0 || ! S_ISREG (info.st_mode))
                return;
            descriptor = ::open (path, O_RDONLY | O_NOFOLLOW | O_NONBLOCK | O_NOCTTY | O_CLOEXEC);
            if (descriptor >= 0 && (::fstat (descriptor, &info) != 0 || ! S_ISREG (info.st_mode)))
            {
                ::close (descriptor);
                descriptor = -1;
            }
        }
        ~Opened()
        {
            if (descriptor >= 0)
                ::close (descriptor);
        }

        // Up to `size` bytes, fewer only at the file's end or on an error.
        size_t read (char* buffer, size_t size) const
        {
            size_t total = 0;
            while (total < size)
            {
                const auto n = ::read (descriptor, buffer + total, size - total);
                if (n < 0 && errno == EINTR)
                    continue;
                if (n <= 0)
                    break;
                total += (size_t) n;
            }
            return total;
        }

        struct stat info {};
        int descriptor = -1;
    };

    const Opened first (a), second (b);
    if (first.descriptor < 0 || second.descriptor < 0 || first.info.st_size != second.info.st_size)
        return false;

    constexpr size_t piece = 64 << 10;
    std::vector<char> x (piece), y (piece);
    for (;;)
    {
        const auto n = first.read (x.data(), piece);
        if (second.read (y.data(), piece) != n || std::memcmp (x.data(), y.data(), n) != 0)
            return false;
        if (n < piece)
            return true;
    }
}

#else

// Windows keeps pipes and devices out of ordinary folders; what JUCE calls a file is one.
bool RegularFile::isRegular (const juce::File& file)
{
    return file.existsAsFile();
}

RegularFile RegularFile::read (const juce::File& file, size_t maximumBytes)
{
    if (! file.exists())
        return withStatus (Status::missing);
    if (! file.existsAsFile())
        return withStatus (Status::notRegular);
    if (file.getSize() > (juce::int64) maximumBytes)
        return withStatus (Status::tooLarge);

    juce::FileInputStream in (file);
    if (! in.openedOk())
        return withStatus (Status::unreadable);

    RegularFile result;
    in.readIntoMemoryBlock (result.data, (ssize_t) maximumBytes + 1);
    result.status = result.data.getSize() > maximumBytes ? Status::tooLarge : Status::loaded;
    if (result.status != Status::loaded)
        result.data.reset();
    return result;
}

bool RegularFile::holdSameBytes (const juce::File& a, const juce::File& b)
{
    if (! a.existsAsFile() || ! b.existsAsFile() || a.isSymbolicLink() || b.isSymbolicLink() || a.getSize() != b.getSize())
        return false;

    juce::FileInputStream first (a), second (b);
    if (! first.openedOk() || ! second.openedOk())
        return false;

    constexpr int piece = 64 << 10;
    juce::HeapBlock<char> x (piece), y (piece);
    for (;;)
    {
        const auto n = first.read (x, piece);
        if (second.read (y, piece) != n || std::memcmp (x, y, (size_t) juce::jmax (0, n)) != 0)
            return false;
        if (n < piece)
            return true;
    }
}

#endif
