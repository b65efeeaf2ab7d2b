#pragma once

// The pad with an always visible handle on cross lines, holding its position by default and
// resting at the centre when hold is switched off.

#include "ui/views/XYControlView.h"

class XYMidiView : public XYControlView
{
public:
    XYMidiView()
    {
        handleOnlyWhileDragging = false;
        fillBackground = false;
        hold.store (true);
        setRestPosition (0.5f, 0.5f);
    }
};
