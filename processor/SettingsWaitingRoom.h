#pragma once

// Fairness between the writers of the settings file, one per process. The file's lock
// (SettingsFileLock) is tried, never waited for, so a writer that has just stored and has more to
// store would take it again at once, ahead of writers that try every few milliseconds: a process
// clicking on a slow disk could keep another's click waiting for as long as it clicked.
//
// So a writer that waits for the lock takes a seat here: a lock of one byte, at an offset of its
// own drawn at random, on the hidden file `.<settings file name>.waiting` beside the settings
// file. A writer that has just stored notes the seats taken by others, and does not try the lock
// again until each of them has left (its writer got the lock, or stopped waiting), taking a seat
// itself meanwhile so that they in turn let it in after their store: a click waits behind at most
// one store of each other writer. The seats are record locks of the open file (Linux's
// open-file-description locks; elsewhere POSIX record locks, which are the process's), so a
// writer that ends or dies leaves its seat.
//
// The room is only an order among writers of this release: one that cannot be used (a link, a
// pipe or another user's file at that name, a folder that cannot be written) leaves every writer
// storing as before, without an order. Nothing is written to the file. Elsewhere than Linux,
// macOS and BSD there is no room.

#include <juce_core/juce_core.h>

#include <vector>

class SettingsWaitingRoom
{
public:
    explicit SettingsWaitingRoom (const juce::File& settingsFile);
    ~SettingsWaitingRoom();

    // This writer waits for the lock: it takes a seat, unless it holds one.
    void enter();
    // It got the lock, or stopped waiting: it leaves its seat.
    void leave();

    // The seats taken by other writers now.
    std::vector<juce::int64> othersSeats() const;
    // Whether any of those seats is still taken.
    bool anyTaken (const std::vector<juce::int64>& seats) const;

    static juce::File roomFileFor (const juce::File& settingsFile);

private:
    const juce::File file;
    int descriptor = -1;
    juce::Random random;

    JUCE_DECLARE_NON_COPYABLE (SettingsWaitingRoom)
};
