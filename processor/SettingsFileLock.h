#pragma once

// The advisory lock that makes reading, changing and writing the settings file one step. Every
// instance of the plug-in shares the file, in one process (several tracks) or in several (hosts
// that run each plug-in apart), and each writes only its own changes on top of what the file
// holds; without the lock two of them would read the same file and the second write would undo
// the first.
//
// The lock is a hidden file beside the settings file, locked with flock(): a lock belongs to an
// open file, so two instances in one process exclude each other as two processes do (POSIX
// record locks and juce::InterProcessLock on Linux belong to the whole process). Elsewhere it is
// a juce::InterProcessLock named after the file. A lock held by someone else is waited for at
// most `patience`: the message thread must not hang on a stuck process, and the change then
// waits for the next save.

#include <juce_core/juce_core.h>

#include <memory>

class SettingsFileLock
{
public:
    static constexpr int defaultPatienceMs = 1000;

    explicit SettingsFileLock (const juce::File& settingsFile, int patienceMs = defaultPatienceMs);
    ~SettingsFileLock();

    bool isHeld() const noexcept { return held; }

    // The file whose lock stands for the settings file's.
    static juce::File lockFileFor (const juce::File& settingsFile);

private:
    bool held = false;
   #if JUCE_LINUX || JUCE_MAC || JUCE_BSD
    int descriptor = -1;
   #else
    std::unique_ptr<juce::InterProcessLock> lock;
   #endif

    JUCE_DECLARE_NON_COPYABLE (SettingsFileLock)
};
