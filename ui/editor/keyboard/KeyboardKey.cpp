/*
 * Draws one keyboard key and turns mouse presses on it into note on and note off calls to the
 * delegate, once per hold, guarded by mouseHeld. setPlayed only stores into atomics and raises the
 * dirty flag. refresh, called by the key's owner, repaints when that flag was raised and ends a
 * mouse-held note whose pointer no longer holds the key. The fill colour ranks alternate play
 * above play, play above hover, and hover above the plain key colour.
 */
#include "ui/editor/keyboard/KeyboardKey.h"

#include "ui/graphics/Palette.h"

namespace
{
const juce::Colour blackKey { 0xff000000 };
const juce::Colour whiteKey { 0xffeee2df };
constexpr float hoverFactor = 0.71428573f;

// Hovering moves a black key toward white and a white key toward black by the same factor.
juce::Colour hoveredColour (juce::Colour c, bool towardWhite)
{
    const auto channel = [towardWhite] (juce::uint8 x) {
        // Toward white keeps a fixed share of the distance to 255, toward black scales the
        // channel: black 0 becomes 72 and a white channel of 238 becomes 170.
        const float v = towardWhite ? 255.0f - (255.0f - (float) x) * hoverFactor : (float) x * hoverFactor;
        return (juce::uint8) (int) v;
    };
    return juce::Colour (channel (c.getRed()), channel (c.getGreen()), channel (c.getBlue()), c.getAlpha());
}
} // namespace

KeyboardKey::KeyboardKey (int noteNumber, KeyboardKeyDelegate* keyDelegate)
    : delegate (keyDelegate), note (noteNumber), isBlack (isBlackNote (noteNumber))
{
}

KeyboardKey::~KeyboardKey() = default;

bool KeyboardKey::isBlackNote (int note) noexcept
{
    // The double modulo maps negative notes into 0..11 too, so -1 lands on 11, a white key.
    switch (((note % 12) + 12) % 12)
    {
        case 1: case 3: case 6: case 8: case 10: return true;
        default: return false;
    }
}

juce::Colour KeyboardKey::fillColour() const noexcept
{
    if (pressedAlternate.load (std::memory_order_relaxed))
        return Palette::orange;
    if (pressed.load (std::memory_order_relaxed))
        return Palette::accent;
    const auto base = isBlack ? blackKey : whiteKey;
    return hovered ? hoveredColour (base, isBlack) : base;
}

void KeyboardKey::paint (juce::Graphics& g)
{
    const auto w = (float) getWidth(), h = (float) getHeight();
    const float m = 0.05f * w;
    g.setColour (fillColour());
    // The key is inset by 5 % of its width on each side and at the bottom, with corners rounded by
    // twice that inset.
    g.fillRoundedRectangle (m, 0.0f, w - 2.0f * m, h - m, 2.0f * m);
}

void KeyboardKey::mouseEnter (const juce::MouseEvent&)
{
    hovered = true;
    repaint();
}

void KeyboardKey::mouseExit (const juce::MouseEvent&)
{
    hovered = false;
    repaint();
}

void KeyboardKey::mouseDown (const juce::MouseEvent& e)
{
    pressed.store (true, std::memory_order_relaxed);
    repaint();
    // mouseStillDown later looks this pointer up again by its index.
    mouseSourceIndex = e.source.getIndex();
    if (mouseHeld)
        return; // a second pointer on a sounding key: the note already plays
    mouseHeld = true;
    if (delegate != nullptr)
        delegate->noteOn (note);
}

void KeyboardKey::mouseUp (const juce::MouseEvent&)
{
    pressed.store (false, std::memory_order_relaxed);
    repaint();
    // pressed is cleared even when no note was started, so the key never stays drawn down.
    if (! mouseHeld)
        return;
    mouseHeld = false;
    if (delegate != nullptr)
        delegate->noteOff (note);
}

// Ends a mouse-started note from outside the mouse events; it does nothing unless the mouse
// started one.
void KeyboardKey::releaseMouseNote()
{
    if (! mouseHeld)
        return;
    pressed.store (false, std::memory_order_relaxed);
    repaint();
    mouseHeld = false;
    if (delegate != nullptr)
        delegate->noteOff (note);
}

void KeyboardKey::setPlayed (bool alternate, bool isPlayed) noexcept
{
    (alternate ? pressedAlternate : pressed).store (isPlayed, std::memory_order_relaxed);
    // The release store publishes the pressed flag before dirty, and the acquire in refresh pairs
    // with it, so a repaint sees the new state.
    dirty.store (true, std::memory_order_release);
}

bool KeyboardKey::mouseStillDown() const
{
    const auto* source = juce::Desktop::getInstance().getMouseSource (mouseSourceIndex);
    // A pointer that is gone, no longer dragging or has slid onto another component counts as
    // released, so sliding off a key ends its note.
    if (source == nullptr || ! source->isDragging() || source->getComponentUnderMouse() != this)
        return false;

    // JUCE keeps a button down until its release arrives; ask the window system whether the
    // mouse's button really still is (touch and pen pointers have no such state to ask).
    if (source->isMouse() && getPeer() != nullptr)
        return juce::ModifierKeys::getCurrentModifiersRealtime().isAnyMouseButtonDown();
    return true;
}

void KeyboardKey::refresh()
{
    // exchange clears the flag as it reads it, so several setPlayed calls between refreshes cost
    // one repaint.
    if (dirty.exchange (false, std::memory_order_acquire))
        repaint();

    if (mouseHeld && ! mouseStillDown())
        releaseMouseNote();
}
