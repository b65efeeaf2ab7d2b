#pragma once

// The page selector's toggles, as the editor sets them up: light when on, a dark-to-accent
// gradient without outline when off, text sized by the button.

#include "ui/editor/PageSelector.h"

inline void usePageSelectorStyle (ButtonLookAndFeel& lf)
{
    PageSelector::applyStyle (lf);
}
