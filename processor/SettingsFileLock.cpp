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
    // Hidden, so that nothing lists it beside the settings file and what is kept aside of it.
    return settingsFile.getSiblingFile ("." + settingsFile.getFileName() + ".lock");
}

#if JUCE_LINUX || JUCE_MAC || JUCE_BSD

SettingsFileLock::SettingsFileLock (const juce::File& settingsFile, int patienceMs)
{
    // Not through a link, and without waiting: the name lies in the user's folder, where a pipe
    // may stand. Only a regular file is locked.
    descriptor = ::open (lockFileFor (settingsFile).getFullPathName().toRawUTF8(),
                         O_RDWR | O_CREAT | O_NOFOLLOW | O_NONBLOCK | O_NOCTTY | O_CLOEXEC, 0600);
    if (descriptor < 0)
        return;

    struct stat info;
    if (::fstat (descriptor, &info) != 0 || ! S_ISREG (info.st_mode))
        return;

    const auto deadline = juce::Time::getMillisecondCounter() + (juce::uint32) juce::jmax (0, patienceMs);
    for (;;)
    {
        if (::flock (descriptor, LOCK_EX | LOCK_NB) == 0)
        {
            held = true;
            return;
        }
        if (errno != EWOULDBLOCK && errno != EINTR)
            return;
        if (juce::Time::getMillisecondCounter() >= deadline)
            return;
        juce::Thread::sleep (5);
    }
}

SettingsFileLock::~SettingsFileLock()
{
    // Closing the file lets the lock go. The file stays: removing it would let two writers lock
    // two different files of the same name.
    if (descriptor >= 0)
        ::close (descriptor);
}

#else

SettingsFileLock::SettingsFileLock (const juce::File& settingsFile, int patienceMs)
    : lock (std::make_unique<juce::InterProcessLock> ("VORKAL-settings-"
                                                      + juce::String::toHexString (settingsFile.getFullPathName().hashCode64())))
{
    held = lock->enter (juce::jmax (0, patienceMs));
}

SettingsFileLock::~SettingsFileLock()
{
    if (held)
        lock->exit();
}

#endif
