#include "processor/SettingsFileLock.h"

#if JUCE_LINUX || JUCE_MAC || JUCE_BSD
 #include <cerrno>
 #include <fcntl.h>
 #include <sys/file.h>
 #include <sys/stat.h>
 #include <unistd.h>
#endif

juce::File SettingsFileLock::lockFileFor (const juce::File& settingsFile)
{
    return settingsFile.getSiblingFile ("." + settingsFile.getFileName() + ".lock");
}

#if JUCE_LINUX || JUCE_MAC || JUCE_BSD

namespace
{
bool passing (int error)
{
    return error == EMFILE || error == ENFILE || error == ENOMEM || error == EINTR || error == ENOLCK;
}

using State = SettingsFileLock::State;

// flock() without waiting on an open file.
State lockWithoutWaiting (int descriptor)
{
    if (::flock (descriptor, LOCK_EX | LOCK_NB) == 0)
        return State::held;
    if (errno == EWOULDBLOCK)
        return State::busy;
    return passing (errno) ? State::notNow : State::refused;
}
} // namespace

SettingsFileLock::SettingsFileLock (const juce::File& settingsFile)
{
    // The folder the link leads to, when the settings folder is a link: every writer follows it.
    folderDescriptor = ::open (settingsFile.getParentDirectory().getFullPathName().toRawUTF8(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    if (folderDescriptor < 0)
    {
        state = passing (errno) ? State::notNow : State::refused;
        return;
    }
    state = lockWithoutWaiting (folderDescriptor);
    if (state != State::held)
        return;

    // The earlier release's file: only a regular file itself, never through a link, and looked
    // at before it is opened, so that no device or pipe put at its name is opened at all.
    const auto* path = lockFileFor (settingsFile).getFullPathName().toRawUTF8();
    struct stat info;
    if (::lstat (path, &info) == 0 && ! S_ISREG (info.st_mode))
        return;
    fileDescriptor = ::open (path, O_RDWR | O_CREAT | O_NOFOLLOW | O_NONBLOCK | O_NOCTTY | O_CLOEXEC, 0600);
    if (fileDescriptor < 0)
    {
        if (passing (errno))
            state = State::notNow;
        return;
    }
    if (::fstat (fileDescriptor, &info) != 0 || ! S_ISREG (info.st_mode))
        return;
    if (const auto earlier = lockWithoutWaiting (fileDescriptor); earlier == State::busy || earlier == State::notNow)
        state = earlier;
}

SettingsFileLock::~SettingsFileLock()
{
    // Closing lets the locks go. The earlier release's file stays: removing it would let two of
    // its writers lock two different files of the same name.
    if (fileDescriptor >= 0)
        ::close (fileDescriptor);
    if (folderDescriptor >= 0)
        ::close (folderDescriptor);
}

#else

SettingsFileLock::SettingsFileLock (const juce::File& settingsFile)
    : lock (std::make_unique<juce::InterProcessLock> ("VORKAL-settings-"
                                                      + juce::String::toHexString (settingsFile.getFullPathName().hashCode64())))
{
    state = lock->enter (0) ? State::held : State::busy;
}

SettingsFileLock::~SettingsFileLock()
{
    if (state == State::held)
        lock->exit();
}

#endif
