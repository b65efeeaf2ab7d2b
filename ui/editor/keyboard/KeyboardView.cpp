/*
 * Builds one key per MIDI note, stored at its note number so keyFor can index directly, and lays
 * the white keys out in a row with the black keys over them. refresh and releaseMouseNotes pass
 * straight on to every key.
 */
#include "ui/editor/keyboard/KeyboardView.h"

KeyboardView::KeyboardView (KeyboardKeyDelegate* delegate)
{
    for (int note = 0; (float) note < keyCount; ++note)
    {
        keys.push_back (std::make_unique<KeyboardKey> (note, delegate));
        // resized divides by this count, so it must be complete before the first layout.
        if (! keys.back()->isBlack)
            whiteKeyCount += 1.0f;
    }

    // Black keys last, so that they lie on top.
    for (const bool black : { false, true })
        for (auto& key : keys)
            if (key->isBlack == black)
                addAndMakeVisible (*key);
}

KeyboardView::~KeyboardView() = default;

KeyboardKey* KeyboardView::keyFor (int note) const noexcept
{
    return note >= 0 && (size_t) note < keys.size() ? keys[(size_t) note].get() : nullptr;
}

void KeyboardView::resized()
{
    const auto w = (float) getWidth(), h = (float) getHeight();
    const float keyWidth = 1.0f / whiteKeyCount * w;
    float placed = 0.0f;

    for (auto& key : keys)
    {
        if (key->isBlack)
        {
            // The key is centred on the border between its white neighbours. With 75 white keys
            // 750 wide, note 0 sits at x 0. Note 1 then goes at (1 - 0.5) / 75 x 750 = 5 and spans
            // 5..15 across the border at 10.
            key->setBounds ((int) ((placed - 0.5f) / whiteKeyCount * w), 0, (int) keyWidth, (int) (h * 0.65f));
        }
        else
        {
            key->setBounds ((int) (placed / whiteKeyCount * w), 0, (int) juce::jmax (0.0f, keyWidth), (int) juce::jmax (0.0f, h));
            placed += 1.0f;
        }
    }
}

void KeyboardView::refresh()
{
    for (auto& key : keys)
        key->refresh();
}

void KeyboardView::releaseMouseNotes()
{
    for (auto& key : keys)
        key->releaseMouseNote();
}
