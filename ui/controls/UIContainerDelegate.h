#pragma once

// What a control block asks of its owner: open the control editor for these parameters.

#include "ui/controls/ControlEditorEntry.h"

#include <vector>

class UIContainerDelegate
{
public:
    virtual ~UIContainerDelegate() = default;

    virtual void showControlEditor (std::vector<ControlEditorEntry> entries) = 0;
};
