#pragma once

// One key of the on-screen keyboard. A press with the mouse plays the key's note and the release
// ends it; the key that took the press takes the release, so dragging across the keyboard plays
// no other key. The key also lights while the host plays its note.
//
// A note the mouse started always ends: when the release never reaches the key (the button came
// up over another window, the window lost the pointer), refresh() finds the mouse no longer down
// and sends the note-off itself, and the owner releases every held key before it goes.
//
// Threads: setPlayed may run on any thread (the processor reports host notes on the audio
// thread); it only stores flags, and refresh() repaints on the message thread. Everything else
// runs on the message thread.

#include "ui/editor/keyboard/KeyboardKeyDelegate.h"

#include <juce_gui_basics/juce_gui_basics.h>

#include <atomic>

class KeyboardKey : public juce::Component
{
public:
    KeyboardKey (int note, KeyboardKeyDelegate* delegate);
    ~KeyboardKey() override;

    // C sharp, D sharp, F sharp, G sharp and A sharp of every octave.
    static bool isBlackNote (int note) noexcept;

    void mouseEnter (const juce::MouseEvent&) override;
    void mouseExit (const juce::MouseEvent&) override;
    void mouseDown (const juce::MouseEvent&) override;
    void mouseUp (const juce::MouseEvent&) override;
    void paint (juce::Graphics&) override;

    // Any thread: shows the note as played (alternate: in the second colour) or no longer played.
    void setPlayed (bool alternate, bool isPlayed) noexcept;

    // Message thread, from the owner's timer: repaints after setPlayed, and ends a note whose
    // mouse release was lost.
    void refresh();

    // Ends the note the mouse holds on this key, as its release would; nothing when none.
    void releaseMouseNote();
    bool isHeldByMouse() const noexcept { return mouseHeld; }

    // The colour of the key for its state: black or white, lighter while hovered, the accent
    // while pressed, orange while played in the alternate colour.
    juce::Colour fillColour() const noexcept;

    KeyboardKeyDelegate* const delegate; // not owned
    const int note;
    const bool isBlack;
    bool hovered = false;
    std::atomic<bool> pressed { false };
    std::atomic<bool> pressedAlternate { false };
    std::atomic<bool> dirty { false };

private:
    bool mouseStillDown() const;

    bool mouseHeld = false;   // the mouse started this key's note and has not ended it
    int mouseSourceIndex = -1; // the pointer that holds it

    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (KeyboardKey)
};
