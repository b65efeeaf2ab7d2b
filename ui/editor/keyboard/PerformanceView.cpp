/*
 * Lays out the two wheels and the keyboard and passes host notes and wheel values on to them. On
 * the audio thread these only go into stored flags and values, which refresh shows later on the
 * message thread.
 */
#include "ui/editor/keyboard/PerformanceView.h"

PerformanceView::PerformanceView (KeyboardKeyDelegate* keys, WheelViewDelegate* wheels)
    : keyboard (std::make_unique<KeyboardView> (keys)),
      pitchWheel (std::make_unique<WheelView> (wheels, WheelView::pitchWheelNumber)),
      modWheel (std::make_unique<WheelView> (wheels, WheelView::modWheelNumber))
{
    addAndMakeVisible (*keyboard);
    addAndMakeVisible (*pitchWheel);
    addAndMakeVisible (*modWheel);
}

PerformanceView::~PerformanceView() = default;

void PerformanceView::resized()
{
    const int w = getWidth(), h = getHeight(), m = margin;
    // The wheel width is recomputed on every resize, replacing the initial 24. At 1000 by 100 with
    // margin 2, each wheel is 16 wide, at x 2 and 22. The keyboard spans x 42 to 998, and all
    // three are 94 high from y 4.
    wheelWidth = (int) ((float) w * 0.02f);
    pitchWheel->setBounds (m, 2 * m, wheelWidth - 2 * m, h - 3 * m);
    modWheel->setBounds (m + wheelWidth, 2 * m, wheelWidth - 2 * m, h - 3 * m);
    keyboard->setBounds (m + 2 * wheelWidth, 2 * m, w - 2 * (m + wheelWidth), h - 3 * m);
}

void PerformanceView::setPlayed (int note, bool alternate, bool isPlayed) noexcept
{
    // Host notes outside the keyboard's range are dropped before any key is looked up.
    if (note < 0 || (float) note >= keyboard->keyCount)
        return;
    if (auto* key = keyboard->keyFor (note))
        key->setPlayed (alternate, isPlayed);
}

void PerformanceView::handleNoteOn (int note, bool alternate)
{
    setPlayed (note, alternate, true);
}

void PerformanceView::handleNoteOff (int note, bool alternate)
{
    setPlayed (note, alternate, false);
}

void PerformanceView::handlePitchWheel (float value)
{
    pitchWheel->setPending (value);
}

void PerformanceView::handleModWheel (float value)
{
    modWheel->setPending (value);
}

void PerformanceView::refresh()
{
    keyboard->refresh();
    pitchWheel->refresh();
    modWheel->refresh();
}

void PerformanceView::releaseMouseGestures()
{
    keyboard->releaseMouseNotes();
    // Only the pitch wheel, since releaseMouseBend returns early for any other wheel.
    pitchWheel->releaseMouseBend();
}
