#pragma once

// The on-screen keyboard: one key for each of the 128 MIDI notes, 75 white keys side by side
// across the whole width and the black keys on top of them, as wide as a white key, 0.65 of its
// height and centred on the border between their neighbours.

#include "ui/editor/keyboard/KeyboardKey.h"

#include <memory>
#include <vector>

class KeyboardView : public juce::Component
{
public:
    explicit KeyboardView (KeyboardKeyDelegate* delegate);
    ~KeyboardView() override;

    void resized() override;

    // The key of a note; null outside 0..127.
    KeyboardKey* keyFor (int note) const noexcept;

    // Message thread: every key repaints when the host's notes changed it, and ends a note whose
    // mouse release was lost.
    void refresh();

    // Every note the mouse holds ends, as its release would.
    void releaseMouseNotes();

    std::vector<std::unique_ptr<KeyboardKey>> keys; // index = MIDI note
    float keyCount = 128.0f;
    float whiteKeyCount = 0.0f;

private:
    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (KeyboardView)
};
