#include "processor/SettingsWaitingRoom.h"

#include <algorithm>
#include <optional>

#if JUCE_LINUX || JUCE_MAC || JUCE_BSD
 #include <fcntl.h>
 #include <sys/stat.h>
 #include <unistd.h>
#endif

juce::File SettingsWaitingRoom::roomFileFor (const juce::File& settingsFile)
{
    return settingsFile.getSiblingFile ("." + settingsFile.getFileName() + ".waiting");
}

#if JUCE_LINUX || JUCE_MAC || JUCE_BSD

namespace
{
#if defined(F_OFD_SETLK)
constexpr int setLock = F_OFD_SETLK, testLock = F_OFD_GETLK;
#else
constexpr int setLock = F_SETLK, testLock = F_GETLK;
#endif

// Seats lie below this offset; a writer draws its own at random.
constexpr juce::int64 seats = (juce::int64) 1 << 62;
// More seats than writers ever wait at once: the most a writer looks for.
constexpr size_t mostSeats = 64;

// The room's file: only a regular file itself, never through a link, looked at before it is
// opened so that no pipe or device at its name is opened at all.
int openRoom (const juce::File& file, bool create)
{
    const auto* path = file.getFullPathName().toRawUTF8();
    struct stat info;
    if (::lstat (path, &info) == 0 ? ! S_ISREG (info.st_mode) : ! create)
        return -1;
    const int descriptor = ::open (path, O_RDWR | (create ? O_CREAT : 0) | O_NOFOLLOW | O_NONBLOCK | O_NOCTTY | O_CLOEXEC, 0600);
    if (descriptor >= 0 && (::fstat (descriptor, &info) != 0 || ! S_ISREG (info.st_mode)))
    {
        ::close (descriptor);
        return -1;
    }
    return descriptor;
}

struct flock range (short type, juce::int64 start, juce::int64 length)
{
    struct flock lock {};
    lock.l_type = type;
    lock.l_whence = SEEK_SET;
    lock.l_start = (off_t) start;
    lock.l_len = (off_t) length;
    return lock;
}

// A seat another writer holds within [from, to), if any; its own are never found.
std::optional<juce::int64> seatIn (int descriptor, juce::int64 from, juce::int64 to)
{
    auto probe = range (F_WRLCK, from, to - from);
    if (::fcntl (descriptor, testLock, &probe) != 0 || probe.l_type == F_UNLCK)
        return std::nullopt;
    return (juce::int64) probe.l_start;
}
} // namespace

SettingsWaitingRoom::SettingsWaitingRoom (const juce::File& settingsFile) : file (roomFileFor (settingsFile))
{
}

SettingsWaitingRoom::~SettingsWaitingRoom()
{
    leave();
}

void SettingsWaitingRoom::enter()
{
    if (descriptor >= 0)
        return;
    descriptor = openRoom (file, true);
    // Another writer's seat at the offset drawn (hardly ever): another one.
    for (int attempt = 0; descriptor >= 0 && attempt < 4; ++attempt)
    {
        auto seat = range (F_WRLCK, 1 + (juce::int64) ((juce::uint64) random.nextInt64() % (juce::uint64) (seats - 1)), 1);
        if (::fcntl (descriptor, setLock, &seat) == 0)
            return;
    }
    leave();
}

void SettingsWaitingRoom::leave()
{
    // Closing lets the seat go.
    if (descriptor >= 0)
        ::close (descriptor);
    descriptor = -1;
}

std::vector<juce::int64> SettingsWaitingRoom::othersSeats() const
{
    std::vector<juce::int64> found;
    const int probe = descriptor >= 0 ? descriptor : openRoom (file, false);
    if (probe < 0)
        return found;

    // Each seat found splits the range around it, until none is left or enough are found.
    std::vector<std::pair<juce::int64, juce::int64>> ranges { { 0, seats } };
    while (! ranges.empty() && found.size() < mostSeats)
    {
        const auto [from, to] = ranges.back();
        ranges.pop_back();
        if (from >= to)
            continue;
        if (const auto seat = seatIn (probe, from, to))
        {
            found.push_back (*seat);
            ranges.push_back ({ from, *seat });
            ranges.push_back ({ *seat + 1, to });
        }
    }
    if (probe != descriptor)
        ::close (probe);
    return found;
}

bool SettingsWaitingRoom::anyTaken (const std::vector<juce::int64>& taken) const
{
    if (taken.empty())
        return false;
    const int probe = descriptor >= 0 ? descriptor : openRoom (file, false);
    if (probe < 0)
        return false;
    const bool any = std::any_of (taken.begin(), taken.end(), [probe] (juce::int64 seat) { return seatIn (probe, seat, seat + 1).has_value(); });
    if (probe != descriptor)
        ::close (probe);
    return any;
}

#else

SettingsWaitingRoom::SettingsWaitingRoom (const juce::File& settingsFile) : file (roomFileFor (settingsFile)) {}
SettingsWaitingRoom::~SettingsWaitingRoom() = default;
void SettingsWaitingRoom::enter() {}
void SettingsWaitingRoom::leave() {}
std::vector<juce::int64> SettingsWaitingRoom::othersSeats() const { return {}; }
bool SettingsWaitingRoom::anyTaken (const std::vector<juce::int64>&) const { return false; }

#endif
