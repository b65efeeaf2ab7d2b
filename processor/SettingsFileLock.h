#pragma once

// The advisory lock that makes reading, changing and writing the settings file one step. Every
// instance of the plug-in shares the file, in one process (several tracks) or in several (hosts
// that run each plug-in apart), and each writes only its own changes on top of what the file
// holds; without the lock two of them would read the same file and the second write would undo
// the first.
//
// The lock is flock() on the settings folder itself: a lock belongs to an open file, so two
// instances in one process exclude each other as two processes do (POSIX record locks and
// juce::InterProcessLock on Linux belong to the whole process), and nothing put in the folder (a
// pipe, a link, another user's file left by a host once run with sudo) can stop it. The release
// before this one locked the hidden file `.<settings file name>.lock` beside the settings file;
// while that file can be locked it is locked too, so that a host still running that release
// never writes at the same time. When it cannot be used (anything but a regular file the user may
// open, or a link) it is left alone: that release cannot store then either. Nothing is written to
// it, and never through a link.
//
// The lock is tried once, never waited for: the caller tries again later. Elsewhere than Linux,
// macOS and BSD it is a juce::InterProcessLock named after the file.

#include <juce_core/juce_core.h>

#include <memory>

class SettingsFileLock
{
public:
    enum class State
    {
        held,
        busy,    // another writer holds it
        notNow,  // a passing failure (out of descriptors or memory): try again
        refused  // the settings folder cannot be opened or locked
    };

    explicit SettingsFileLock (const juce::File& settingsFile);
    ~SettingsFileLock();

    State getState() const noexcept { return state; }
    bool isHeld() const noexcept { return state == State::held; }

    // The file the earlier release locks in place of the folder.
    static juce::File lockFileFor (const juce::File& settingsFile);

private:
    State state = State::refused;
   #if JUCE_LINUX || JUCE_MAC || JUCE_BSD
    int folderDescriptor = -1;
    int fileDescriptor = -1;
   #else
    std::unique_ptr<juce::InterProcessLock> lock;
   #endif

    JUCE_DECLARE_NON_COPYABLE (SettingsFileLock)
};
