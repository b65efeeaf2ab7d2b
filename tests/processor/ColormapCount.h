#pragma once

// How many colormaps the X server holds for its clients, read through its X-Resource extension
// over a connection of our own. Under a virtual X server of the test's own, that is what the test
// process (the host's JUCE and the plug-in's) has made and not freed, plus the screen's default.

#include <optional>

// Nothing when there is no display or the server has no X-Resource extension.
std::optional<int> colormapsOnTheDisplay();
