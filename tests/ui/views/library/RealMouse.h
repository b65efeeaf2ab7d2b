#pragma once

// Gestures through a real window under the test's X server, as a person makes them: JUCE's own
// dispatch picks the component under the pointer.

#include "DesktopWindow.h"

#include <initializer_list>

namespace libraryviewtest
{
// A gesture through a real window, as a person makes it: the left button pressed at the first
// point, held through the others, released at the last. JUCE's own dispatch picks the component.
inline void dragThrough (editortest::DesktopWindow& window, juce::Component& target, std::initializer_list<juce::Point<int>> points)
{
    for (const auto& p : points)
        window.press (target, p, juce::ModifierKeys::leftButtonModifier);
    window.release (target, *(points.end() - 1));
}

// The pointer moved to a point with no button down.
inline void moveTo (editortest::DesktopWindow& window, juce::Component& target, juce::Point<int> point)
{
    window.press (target, point, 0);
}

#define SKIP_WITHOUT_DISPLAY() \
    if (! editortest::hasDisplay()) \
        GTEST_SKIP() << "needs an X display (CTest runs this binary under Xvfb)"
} // namespace libraryviewtest
