#pragma once

// What the X server shows of a top-level window, read back over a connection of our own. With
// no compositing (Xvfb), a window's image holds what its child windows drew as well, such as a
// hosted editor drawing into its own X window inside the host's.

#include <juce_gui_basics/juce_gui_basics.h>

// The window's pixels; a null image when the window is not on screen.
juce::Image captureWindow (juce::ComponentPeer& peer);

// Where the innermost child window lies in the window (following the topmost mapped child at
// each level); empty when the window has no mapped child.
juce::Rectangle<int> innermostChildWindow (juce::ComponentPeer& peer);

// A left click at `position` (in the window's coordinates) into the innermost child window there,
// sent by the X server as a person's click would be. False when no child window lies there.
bool clickInWindow (juce::ComponentPeer& peer, juce::Point<int> position);
